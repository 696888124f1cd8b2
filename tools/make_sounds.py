#!/usr/bin/python3
"""Makes the game's 22 sound effects in assets/sound/se/.

The four hit sounds and the guard are synthesised with numpy; the announcer's
calls are spoken by espeak-ng and put through sox to sound like a big arena
(lower, driven, reverberant). All are 16-bit PCM at 44100 Hz, mono.

Run alone: /usr/bin/python3 tools/make_sounds.py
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

# File stem, words, espeak speed (words per minute), espeak pitch (0..99).
# fmt: off
CALLS = [
    ("round1",     "Round one",    140, 30),
    ("round2",     "Round two",    140, 30),
    ("round3",     "Round three",  140, 30),
    ("round4",     "Round four",   140, 30),
    ("round5",     "Round five",   140, 30),
    ("round6",     "Round six",    140, 30),
    ("round7",     "Round seven",  140, 30),
    ("round8",     "Round eight",  140, 30),
    ("finalround", "Final round",  130, 30),
    ("fight",      "Fight!",       150, 40),
    ("KO",         "K.O.",         120, 30),
    ("perfect",    "Perfect!",     130, 35),
    ("great",      "Great!",       130, 35),
    ("doubleKO",   "Double K.O.",  130, 30),
    ("timeup",     "Time up!",     130, 30),
    ("redwin",     "Red wins!",    135, 30),
    ("bluewin",    "Blue wins!",   135, 30),
]
# fmt: on

# Lower by three semitones, then bass, drive and a large hall; gain -6 first
# leaves the effects headroom, and a compander evens the loud and soft syllables
# so the call carries over the music. Reversed, the quiet end of the reverb tail is cut
# and faded, then a 5 ms fade-in keeps the trimmed start from clicking, and the
# call is levelled to -1 dBFS.
ARENA = ["rate", "-v", "44100", "channels", "1",
         "silence", "1", "0.01", "0.5%",
         "gain", "-6", "pitch", "-300", "bass", "+6", "overdrive", "8",
         "reverb", "50", "50", "90", "compand", "0.005,0.2", "-60,-60,-30,-14,0,-6",
         "reverse", "silence", "1", "0.01", "0.1%", "fade", "t", "0.05", "reverse",
         "fade", "t", "0.005",
         "gain", "-n", "-1"]


def Announce(stem, words, speed, pitch, workdir):
    raw = os.path.join(workdir, stem + "_voice.wav")
    subprocess.run(["espeak-ng", "-v", "en-us+m3", "-s", str(speed), "-p", str(pitch),
                    "-w", raw, words], check=True)
    out = os.path.join(OUT, stem + ".wav")
    # -R seeds sox's dither with a fixed number, so every run writes the same bytes.
    subprocess.run(["sox", "-R", raw, "-b", "16", out] + ARENA, check=True)


def BlowHit(rng):
    """A light, quick punch: a short smack with a little low body."""
    body = Sweep(220, 70, 0.14, curve=10) * Decay(0.14, 0.03, attack=0.001)
    smack = Band(Noise(rng, 0.08), 900, 5000) * Decay(0.08, 0.012, attack=0.0005)
    click = Band(Noise(rng, 0.01), 3000, 12000) * Decay(0.01, 0.002, attack=0.0)
    return Mix(0.9 * body, 1.1 * smack, 0.4 * click)


def AssultHit(rng):
    """A heavy kick: a deep thump with a crack on top, a little saturated."""
    thump = Sweep(160, 42, 0.42, curve=6) * Decay(0.42, 0.11, attack=0.002)
    crack = Band(Noise(rng, 0.16), 500, 4000) * Decay(0.16, 0.03, attack=0.001)
    rumble = Band(Noise(rng, 0.4), 40, 250) * Decay(0.4, 0.09, attack=0.004)
    return np.tanh(1.5 * Mix(1.0 * thump, 0.9 * crack, 0.6 * rumble)) / np.tanh(1.5)


def LowHit(rng):
    """A low kick: quick, snappy, pitched between the punch and the heavy kick."""
    body = Sweep(300, 95, 0.2, curve=9) * Decay(0.2, 0.045, attack=0.001)
    slap = Band(Noise(rng, 0.1), 600, 3000) * Decay(0.1, 0.02, attack=0.0005)
    return np.tanh(1.6 * Mix(1.0 * body, 0.9 * slap)) / np.tanh(1.6)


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
    thud = Sweep(190, 55, 0.3, curve=7) * Decay(0.3, 0.07, attack=0.001)
    scrape = Band(Noise(rng, 0.12), 400, 2500) * Decay(0.12, 0.025, attack=0.0005)
    out = Mix(1.0 * thud, 0.8 * scrape)
    after = Seconds(0.02)
    out[after:after + n] += 0.45 * swish[: len(out) - after]
    return np.tanh(1.4 * out) / np.tanh(1.4)


def Guard(rng):
    """A block: a hard, bright knock with a short metallic ring, no body."""
    t = Time(0.12)
    ring = (np.sin(2 * np.pi * 1320 * t) + 0.6 * np.sin(2 * np.pi * 2170 * t)
            + 0.3 * np.sin(2 * np.pi * 3410 * t)) * Decay(0.12, 0.025, attack=0.0005)
    square = np.sign(np.sin(2 * np.pi * 480 * t)) * Decay(0.12, 0.008, attack=0.0005)
    knock = Band(Noise(rng, 0.05), 1500, 9000) * Decay(0.05, 0.006, attack=0.0)
    return Mix(0.5 * ring, 0.35 * Band(square, 200, 6000), 0.9 * knock)


HITS = [
    ("blowhit", BlowHit),
    ("assulthit", AssultHit),
    ("lowhit", LowHit),
    ("sweephit", SweepHit),
    ("guard", Guard),
]


def Main():
    os.makedirs(OUT, exist_ok=True)
    for index, (stem, make) in enumerate(HITS):
        # One fixed seed per sound: every run gives the same noise.
        rng = np.random.default_rng(1000 + index)
        WriteWav(os.path.join(OUT, stem + ".wav"), FadeOut(Normalise(make(rng)), 0.01))
    with tempfile.TemporaryDirectory() as workdir:
        for stem, words, speed, pitch in CALLS:
            Announce(stem, words, speed, pitch, workdir)
    print("wrote %d sounds to %s" % (len(HITS) + len(CALLS), os.path.normpath(OUT)))


if __name__ == "__main__":
    Main()
