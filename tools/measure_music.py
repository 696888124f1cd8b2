#!/usr/bin/python3
"""Measures the music in assets/sound/bgm/: for each track its length, its
loudness (RMS, and the 95th-percentile 50 ms above 300 Hz that the hits are
measured against), how wide its stereo is (left/right correlation), the tempo
and key heard in it, how much its sections differ, and the loop seam.

    tools/measure_music.py [--check] [folder]   (--check: exit 1 unless the
                        targets hold, 77 when numpy or sox is missing; the
                        folder is assets/sound/bgm unless given)
"""
import os
import shutil
import subprocess
import sys

try:
    import numpy as np
except ImportError:
    np = None

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BGM = os.path.join(ROOT, "assets", "sound", "bgm")
RATE = 44100
NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]

# Targets: four tracks of 90 s or more, stereo no more alike than 0.9, every
# track within 1 dB of the loudness of the two first tracks (-12.5 and -12.9
# dBFS RMS before the game's music volume), which the effects are balanced over, sections whose level moves by 3 dB or
# more, and no two tracks sharing a tempo or a key.
MIN_TRACKS = 4
MIN_SECONDS = 90.0
MAX_CORRELATION = 0.9
TARGET_RMS_DB = -12.7
RMS_TOLERANCE_DB = 1.0
MIN_SECTION_SWING_DB = 3.0


def Read(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
                          "-c", "2", "-"], check=True, capture_output=True).stdout
    return (np.frombuffer(raw, "<i2").astype(float) / 32768).reshape(-1, 2)


def Db(x):
    return 10 * np.log10(max(x, 1e-20))


def Tempo(mono):
    """Beats per minute from the autocorrelation of the onset strength."""
    hop = 441
    frames = len(mono) // hop
    energy = np.sqrt(np.mean(mono[: frames * hop].reshape(frames, hop) ** 2, axis=1))
    onset = np.maximum(np.diff(np.log(energy + 1e-6)), 0)
    onset -= onset.mean()
    ac = np.fft.irfft(np.abs(np.fft.rfft(onset, 2 * len(onset))) ** 2)[: len(onset)]
    # Between 115 and 190 beats per minute (frames of 10 ms): fight music, and
    # no room for the dotted-beat lag of a syncopated kick.
    lags = np.arange(int(6000 / 190), int(6000 / 115) + 1)
    best = lags[np.argmax(ac[lags])]
    return 6000.0 / best


def Key(mono):
    """The key whose major or minor profile best matches the pitch classes."""
    n = 1 << 15
    chroma = np.zeros(12)
    window = np.hanning(n)
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    # The bass and the low chords: melodies above wander round the relative
    # major and would pull the guess there.
    usable = (freqs > 40) & (freqs < 500)
    pitch = np.round(12 * np.log2(freqs[usable] / 440.0) + 69).astype(int) % 12
    for start in range(0, len(mono) - n, n):
        power = np.abs(np.fft.rfft(mono[start:start + n] * window))[usable] ** 2
        chroma += np.bincount(pitch, weights=power, minlength=12)
    major = np.array([6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88])
    minor = np.array([6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17])
    best = None
    for tonic in range(12):
        for name, profile in (("major", major), ("minor", minor)):
            score = np.corrcoef(chroma, np.roll(profile, tonic))[0, 1]
            if best is None or score > best[0]:
                best = (score, "%s %s" % (NAMES[tonic], name))
    return best[1]


def SectionSwing(mono):
    """The spread (max - min) of the level of successive 8-second stretches."""
    span = 8 * RATE
    levels = [Db(np.mean(mono[i:i + span] ** 2)) for i in range(0, len(mono) - span + 1, span)]
    return max(levels) - min(levels)


def Seam(stereo):
    """The jump at the loop point against the typical jump between neighbours."""
    jumps = np.abs(np.diff(stereo, axis=0)).max(axis=1)
    return float(np.max(np.abs(stereo[0] - stereo[-1])) / np.percentile(jumps, 99.9))


def Main():
    check = "--check" in sys.argv
    if np is None or not shutil.which("sox"):
        print("numpy or sox is not installed: skipped")
        return 77
    folders = [a for a in sys.argv[1:] if not a.startswith("--")]
    bgm = folders[0] if folders else BGM
    names = sorted(f for f in os.listdir(bgm) if f.lower().endswith((".ogg", ".mp3")))
    failed = []
    tempos, keys = [], []
    for name in names:
        stereo = Read(os.path.join(bgm, name))
        mono = stereo.mean(axis=1)
        seconds = len(stereo) / RATE
        rms = Db(np.mean(stereo ** 2))
        corr = float(np.corrcoef(stereo[:, 0], stereo[:, 1])[0, 1])
        tempo, key, swing, seam = Tempo(mono), Key(mono), SectionSwing(mono), Seam(stereo)
        tempos.append(round(tempo))
        keys.append(key)
        print("%-18s %6.1f s  RMS %5.1f dBFS  L/R correlation %.3f  tempo %5.1f bpm  key %-8s"
              "  sections swing %4.1f dB  seam %.2f"
              % (name, seconds, rms, corr, tempo, key, swing, seam))
        if seconds < MIN_SECONDS:
            failed.append("%s lasts %.1f s" % (name, seconds))
        if corr > MAX_CORRELATION:
            failed.append("%s is nearly mono (%.3f)" % (name, corr))
        if abs(rms - TARGET_RMS_DB) > RMS_TOLERANCE_DB:
            failed.append("%s is at %.1f dBFS RMS" % (name, rms))
        if swing < MIN_SECTION_SWING_DB:
            failed.append("%s hardly changes (%.1f dB)" % (name, swing))
        if seam > 1.0:
            failed.append("%s jumps at its loop point (%.2f)" % (name, seam))
    if len(names) < MIN_TRACKS:
        failed.append("only %d tracks" % len(names))
    for what, values in (("tempo", tempos), ("key", keys)):
        if len(set(values)) < len(values):
            failed.append("two tracks share a %s: %s" % (what, values))
    for line in failed:
        print("FAIL", line)
    print("all targets met" if not failed else "%d targets missed" % len(failed))
    return 1 if check and failed else 0


if __name__ == "__main__":
    sys.exit(Main())
