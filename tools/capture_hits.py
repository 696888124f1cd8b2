#!/usr/bin/python3
"""Plays a real match and records what the game sends to the speakers (SDL's
disk audio driver), then finds each hit and guard in the recording and says how
far it stands over the music above 300 Hz: the loudest 50 ms of the recording
while the effect plays, against the 95th-percentile 50 ms of the stretches where
only music plays. It checks tools/measure_hits.py, which computes the same from
the files and the mixer's volumes, on the game's own output.

    tools/capture_hits.py <program> [assets]   (runs it on a virtual display, like
                                                make media; assets/ unless given)
    tools/capture_hits.py --analyse capture.raw [assets]   (a recording made before)
"""
import os
import sys
import time

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_support as e2e  # noqa: E402
from measure_hits import EFFECTS, RATE, Band, ReadWav, WindowLevels  # noqa: E402

# Seconds after the fight begins, and the keys: White punches and kicks a
# crouching Black (hits), punches a standing one (guarded), then low-kicks and
# sweeps him standing (hits). Two seconds apart, so the reels end between them.
PLAY = [
    (3.0, "keydown", "Down"),
    (3.5, "key", "a"),        # punch on a crouching fighter: blowhit
    (5.5, "key", "d"),        # heavy kick on a crouching fighter: assulthit
    (8.5, "keyup", "Down"),
    (9.5, "key", "a"),        # punch on a standing fighter: guard
    (11.5, "keydown", "s"),
    (12.0, "key", "a"),       # low kick on a standing fighter: lowhit
    (14.5, "key", "d"),       # sweep on a standing fighter: sweephit
    (17.0, "keyup", "s"),
]
END = 20.0


def Play(s, program, assets, capture):
    s.start_game([program], assets,
                 {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": capture})
    s.wait_for("the title words", e2e.title_words_shown, timeout=20)
    s.display.press("a")
    s.wait_for('"FIGHT!"', lambda screen: e2e.announcement(screen) == "FIGHT!", timeout=15)
    s.wait_for("the fight to begin", lambda screen: e2e.announcement(screen) is None, timeout=5)
    start = time.monotonic()
    for at, action, key in PLAY:
        time.sleep(max(0.0, at - (time.monotonic() - start)))
        if action == "key":
            s.display.press(key)
        else:
            s.display.xdotool(action, key)
    time.sleep(max(0.0, END - (time.monotonic() - start)))
    s.display.press("Escape")
    s.wait_exit()


def Find(mono, template):
    """Where the template best matches, and how well (normalised correlation)."""
    n = len(mono) + len(template)
    size = 1 << (n - 1).bit_length()
    corr = np.fft.irfft(np.fft.rfft(mono, size) * np.conj(np.fft.rfft(template, size)), size)
    corr = corr[: len(mono) - len(template)]
    running = np.concatenate([[0.0], np.cumsum(mono ** 2)])
    energy = (running[len(template):] - running[:-len(template)])[: len(corr)]
    score = corr / (np.linalg.norm(template) * np.sqrt(np.maximum(energy, 1e-12)))
    at = int(np.argmax(score))
    return at, float(score[at])


def Analyse(capture, assets):
    se = os.path.join(assets, "sound", "se")
    stereo = (np.fromfile(capture, "<i2").astype(float) / 32768).reshape(-1, 2)
    mono = stereo.mean(axis=1)
    levels = WindowLevels(Band(stereo, 300, RATE))
    hop = int(0.01 * RATE)
    busy = np.zeros(len(levels), bool)
    found = {}
    # The calls sound at the round's start; everything before the first hit's
    # stretch that they cover is left out of the music too.
    for stem in EFFECTS + ["fight", "round1", "finalround"]:
        template = ReadWav(os.path.join(se, stem + ".wav"))[:, 0]
        at, score = Find(mono, template)
        if score < 0.5:
            continue
        found[stem] = (at, len(template), score)
        busy[max(0, at // hop - 10): (at + len(template)) // hop + 10] = True
    music = float(np.percentile(levels[~busy], 95))
    print("capture %.1f s; music alone %.1f s, its 95th-percentile 50 ms above 300 Hz %.1f dBFS"
          % (len(stereo) / RATE, (~busy).sum() * 0.01, music))
    for stem in EFFECTS:
        if stem not in found:
            print("%-10s not found in the capture" % stem)
            continue
        at, length, score = found[stem]
        peak = float(np.max(levels[at // hop: (at + length) // hop + 1]))
        print("%-10s at %6.2f s (match %.2f): loudest 50 ms above 300 Hz %6.1f dBFS, over music %5.1f dB"
              % (stem, at / RATE, score, peak, peak - music))


def Main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if sys.argv[1] == "--analyse":
        Analyse(sys.argv[2], os.path.abspath(sys.argv[3]) if len(sys.argv) > 3
                else os.path.join(ROOT, "assets"))
        return 0
    program = os.path.abspath(sys.argv[1])
    assets = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(ROOT, "assets")

    def steps(s):
        capture = os.path.join(s.work, "capture.raw")
        Play(s, program, assets, capture)
        Analyse(capture, assets)

    e2e.run("capture_hits", steps)


if __name__ == "__main__":
    sys.exit(Main())
