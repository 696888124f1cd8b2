#!/usr/bin/python3
"""Measures how the hit and guard effects stand over the match music, as the
game mixes them: each sound scaled by its mixer volume (the effects play at the
game's volume 64, the music at 12, which the kit turns into 64/128 and 28/128),
so the figures are those of the game's own output without a sound device.

For each effect it prints
  - over music: the effect's loudest 50 ms above 300 Hz (what laptop speakers
    reproduce) against the louder track's 95th-percentile 50 ms, in dB;
  - crack: the share of the effect's energy between 2 and 5 kHz;
  - low: the share below 150 Hz;
and for each pair of hits how far apart their spectra are (RMS of the
difference of their octave-band profiles, in dB), so they stay told apart.

    tools/measure_hits.py [--check]   (--check: exit 1 unless the targets hold,
                                       77 when numpy or sox is missing)
"""
import os
import shutil
import subprocess
import sys
import wave

try:
    import numpy as np
except ImportError:
    np = None

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SE = os.path.join(ROOT, "assets", "sound", "se")
BGM = os.path.join(ROOT, "assets", "sound", "bgm")
RATE = 44100

# The kit's volume rule (platform/sdl/sound_volume.h) for the game's volumes.
EFFECT_GAIN = 64 / 128
MUSIC_GAIN = 28 / 128

HITS = ["blowhit", "assulthit", "lowhit", "sweephit"]
EFFECTS = HITS + ["guard"]

# Targets: 9 dB over the music above 300 Hz, a crack worth a sixth of the
# energy, and hits whose octave profiles differ by 3 dB or more.
MIN_OVER_MUSIC_DB = 9.0
MIN_CRACK = 0.15
MIN_APART_DB = 3.0

WINDOW = int(0.05 * RATE)
HOP = int(0.01 * RATE)
OCTAVES = [(63, 125), (125, 250), (250, 500), (500, 1000), (1000, 2000), (2000, 4000),
           (4000, 8000), (8000, 16000)]


def ReadWav(path):
    with wave.open(path) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(float) / 32768
        return data.reshape(-1, w.getnchannels())


def ReadOgg(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
                          "-c", "2", "-"], check=True, capture_output=True).stdout
    return (np.frombuffer(raw, "<i2").astype(float) / 32768).reshape(-1, 2)


def Band(signal, low_hz, high_hz):
    """Brick-wall band of each channel, by FFT."""
    spectrum = np.fft.rfft(signal, axis=0)
    freqs = np.fft.rfftfreq(len(signal), 1 / RATE)
    spectrum[(freqs < low_hz) | (freqs >= high_hz)] = 0
    return np.fft.irfft(spectrum, len(signal), axis=0)


def WindowLevels(signal):
    """dB of the mean power (over channels) of every 50 ms window, 10 ms apart."""
    power = np.mean(signal ** 2, axis=1)
    if len(power) < WINDOW:
        power = np.pad(power, (0, WINDOW - len(power)))
    sums = np.convolve(power, np.ones(WINDOW) / WINDOW, mode="valid")[::HOP]
    return 10 * np.log10(np.maximum(sums, 1e-20))


def Share(signal, low_hz, high_hz):
    spectrum = np.abs(np.fft.rfft(signal[:, 0])) ** 2
    freqs = np.fft.rfftfreq(len(signal), 1 / RATE)
    return spectrum[(freqs >= low_hz) & (freqs < high_hz)].sum() / spectrum.sum()


def Profile(signal):
    spectrum = np.abs(np.fft.rfft(signal[:, 0])) ** 2
    freqs = np.fft.rfftfreq(len(signal), 1 / RATE)
    bands = np.array([spectrum[(freqs >= lo) & (freqs < hi)].sum() for lo, hi in OCTAVES])
    return 10 * np.log10(np.maximum(bands / bands.sum(), 1e-12))


def Main():
    check = "--check" in sys.argv
    if np is None or not shutil.which("sox"):
        print("numpy or sox is not installed: skipped")
        return 77
    tracks = sorted(f for f in os.listdir(BGM) if f.lower().endswith((".ogg", ".mp3")))
    music_db = {}
    for name in tracks:
        music = MUSIC_GAIN * ReadOgg(os.path.join(BGM, name))
        music_db[name] = float(np.percentile(WindowLevels(Band(music, 300, RATE)), 95))
        print("music %-18s 95th-percentile 50 ms above 300 Hz: %6.1f dBFS" % (name, music_db[name]))
    loudest = max(music_db.values())
    failed = []
    profiles = {}
    for stem in EFFECTS:
        effect = EFFECT_GAIN * ReadWav(os.path.join(SE, stem + ".wav"))
        peak = float(np.max(WindowLevels(Band(effect, 300, RATE))))
        over = peak - loudest
        crack = Share(effect, 2000, 5000)
        low = Share(effect, 0, 150)
        profiles[stem] = Profile(effect)
        print("%-10s loudest 50 ms above 300 Hz %6.1f dBFS, over music %5.1f dB, "
              "crack 2-5 kHz %4.1f %%, below 150 Hz %4.1f %%, 2-8 kHz %4.1f %%"
              % (stem, peak, over, 100 * crack, 100 * low, 100 * Share(effect, 2000, 8000)))
        if over < MIN_OVER_MUSIC_DB:
            failed.append("%s only %.1f dB over the music" % (stem, over))
        if crack < MIN_CRACK:
            failed.append("%s has a weak crack (%.1f %%)" % (stem, 100 * crack))
    for i, a in enumerate(HITS):
        for b in HITS[i + 1:]:
            apart = float(np.sqrt(np.mean((profiles[a] - profiles[b]) ** 2)))
            print("apart %-9s %-9s %5.1f dB" % (a, b, apart))
            if apart < MIN_APART_DB:
                failed.append("%s and %s sound alike (%.1f dB)" % (a, b, apart))
    for line in failed:
        print("FAIL", line)
    print("all targets met" if not failed else "%d targets missed" % len(failed))
    return 1 if check and failed else 0


if __name__ == "__main__":
    sys.exit(Main())
