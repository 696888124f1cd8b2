#!/usr/bin/python3
"""Makes the game's 22 sound effects in assets/sound/se/.

The four hit sounds and the guard are synthesised with numpy; the announcer's
calls are spoken by flite and put through a light sox chain for an arena feel
that stays intelligible (tools/check_calls.py checks it). All are 16-bit PCM at 44100 Hz, mono.

Run alone: /usr/bin/python3 tools/make_sounds.py [--hits-only]
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from audio.synth import (Band, Decay, FadeOut, Mix, Noise, Normalise, Seconds, Sweep,  # noqa: E402
                         Time, WriteWav)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sound", "se")

# File stem and words; flite reads "K. O." as two letters.
# fmt: off
CALLS = [
    ("round1",     "Round one"),
    ("round2",     "Round two"),
    ("round3",     "Round three"),
    ("round4",     "Round four"),
    ("round5",     "Round five"),
    ("round6",     "Round six"),
    ("round7",     "Round seven"),
    ("round8",     "Round eight"),
    ("finalround", "Final round"),
    ("fight",      "Fight!"),
    ("KO",         "K. O."),
    ("perfect",    "Perfect!"),
    ("great",      "Great!"),
    ("doubleKO",   "Double K. O."),
    ("timeup",     "Time up!"),
    ("redwin",     "Red wins!"),
    ("bluewin",    "Blue wins!"),
]
# fmt: on

# flite's rms voice is the clearest male voice Debian ships. The arena feel is
# kept light on purpose: a deep pitch shift and a long hall made the numbers and
# "perfect" unintelligible (tools/check_calls.py), so only a semitone down, a
# little bass and drive, a small room and a compander that evens the syllables so
# the call carries over the music. gain -6 first leaves the effects headroom.
# Reversed, the quiet end of the reverb tail is cut and faded, then a 5 ms fade-in
# keeps the trimmed start from clicking, and the call is levelled to -1 dBFS.
ARENA = ["rate", "-v", "44100", "channels", "1",
         "silence", "1", "0.01", "0.5%",
         "gain", "-6", "pitch", "-100", "bass", "+3", "overdrive", "3",
         "reverb", "20", "50", "50", "20", "0", "0",
         "compand", "0.005,0.2", "-60,-60,-30,-14,0,-6",
         "reverse", "silence", "1", "0.01", "0.1%", "fade", "t", "0.05", "reverse",
         "fade", "t", "0.005",
         "gain", "-n", "-1"]


def Announce(stem, words, workdir):
    raw = os.path.join(workdir, stem + "_voice.wav")
    subprocess.run(["flite", "-voice", "rms", "-t", words, "-o", raw], check=True)
    out = os.path.join(OUT, stem + ".wav")
    # -R seeds sox's dither with a fixed number, so every run writes the same bytes.
    subprocess.run(["sox", "-R", raw, "-b", "16", out] + ARENA, check=True)


# Each hit is a pitched body for its weight, a noise crack between 2 and 5 kHz
# for the snap that small speakers carry, and soft saturation, which keeps the
# body dense for its first 50 ms so it stands over the music; the crack is added
# after it, so the drive does not bury it. Little energy is
# left below 150 Hz: laptops do not play it and it only eats the headroom.


def Saturate(signal, drive):
    return np.tanh(drive * signal) / np.tanh(drive)


def Crack(rng, duration, low_hz, high_hz, time_constant):
    """Band noise at unit peak, so its weight in a mix says how loud it is."""
    noise = Band(Noise(rng, duration), low_hz, high_hz) * Decay(duration, time_constant,
                                                                 attack=0.0005)
    return noise / np.max(np.abs(noise))


def BlowHit(rng):
    """A light, quick punch: a tight smack, the brightest and shortest hit."""
    body = Sweep(520, 180, 0.12, curve=9) * Decay(0.12, 0.03, attack=0.001)
    crack = Crack(rng, 0.09, 2600, 5000, 0.022)
    click = Crack(rng, 0.02, 5000, 12000, 0.004)
    return Saturate(Mix(Saturate(0.8 * body, 3.0), 2.2 * crack, 1.0 * click), 2.0)


def AssultHit(rng):
    """A heavy kick: a deep, long thump under a loud crack, driven hard."""
    thump = Sweep(220, 90, 0.4, curve=6) * Decay(0.4, 0.07, attack=0.002)
    mid = Band(Noise(rng, 0.3), 400, 1500) * Decay(0.3, 0.06, attack=0.001)
    crack = Crack(rng, 0.25, 1800, 4800, 0.07)
    return Saturate(Mix(Saturate(Mix(0.7 * thump, 0.7 * mid), 3.5), 2.2 * crack), 2.0)


def LowHit(rng):
    """A low kick: a quick slap on the shin, pitched between punch and kick."""
    body = Sweep(380, 160, 0.18, curve=9) * Decay(0.18, 0.035, attack=0.001)
    slap = Crack(rng, 0.12, 2000, 3400, 0.03)
    return Saturate(Mix(Saturate(1.0 * body, 3.0), 2.6 * slap), 2.0)


def SweepHit(rng):
    """A sweep: a thud on the shins at once (the sound plays on the frame the hit
    lands), then a falling swish of the legs being swept away."""
    swish_len = 0.22
    n = Seconds(swish_len)
    noise = Noise(rng, swish_len)
    # Three bands, darker towards the end, so the swish falls.
    bands = [Band(noise, lo, hi) for lo, hi in ((2500, 6000), (900, 2500), (300, 900))]
    ramp = np.linspace(0, 1, n)
    swish = (bands[0] * (1 - ramp) + bands[1] * np.minimum(2 * ramp, 2 - 2 * ramp)
             + bands[2] * ramp) * np.minimum(ramp / 0.15, 1.0) * (1 - ramp) ** 1.5
    thud = Sweep(340, 120, 0.3, curve=7) * Decay(0.3, 0.05, attack=0.001)
    crack = Crack(rng, 0.12, 2000, 4500, 0.03)
    out = Mix(0.9 * thud, 0.3 * crack)
    after = Seconds(0.02)
    out[after:after + n] += 0.7 * swish[: len(out) - after]
    return Saturate(Mix(Saturate(out, 3.0), 2.2 * crack), 2.0)


def Guard(rng):
    """A block: a hard, bright knock with a short metallic ring, no body."""
    t = Time(0.14)
    ring = (np.sin(2 * np.pi * 1320 * t) + 0.6 * np.sin(2 * np.pi * 2170 * t)
            + 0.5 * np.sin(2 * np.pi * 3410 * t)) * Decay(0.14, 0.04, attack=0.0005)
    square = np.sign(np.sin(2 * np.pi * 480 * t)) * Decay(0.14, 0.012, attack=0.0005)
    knock = Band(Noise(rng, 0.06), 1500, 9000) * Decay(0.06, 0.012, attack=0.0)
    return Saturate(Mix(0.6 * ring, 0.35 * Band(square, 300, 6000), 1.0 * knock), 2.5)


HITS = [
    ("blowhit", BlowHit),
    ("assulthit", AssultHit),
    ("lowhit", LowHit),
    ("sweephit", SweepHit),
    ("guard", Guard),
]


def Main(hits_only=False):
    os.makedirs(OUT, exist_ok=True)
    for index, (stem, make) in enumerate(HITS):
        # One fixed seed per sound: every run gives the same noise.
        rng = np.random.default_rng(1000 + index)
        WriteWav(os.path.join(OUT, stem + ".wav"), FadeOut(Normalise(make(rng)), 0.01))
    if hits_only:
        return
    with tempfile.TemporaryDirectory() as workdir:
        for stem, words in CALLS:
            Announce(stem, words, workdir)
    print("wrote %d sounds to %s" % (len(HITS) + len(CALLS), os.path.normpath(OUT)))


if __name__ == "__main__":
    Main("--hits-only" in sys.argv)
