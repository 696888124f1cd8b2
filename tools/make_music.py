#!/usr/bin/python3
"""Composes and renders the game's fight music into assets/sound/bgm/*.ogg.

Each track is a whole number of bars and is rendered into a circular buffer of
exactly that length: a note or reverb tail that runs past the end is added to
the start, and the filters work on the whole loop at once (FFT), so the last
sample leads into the first as if the song went on. Played in a loop, there is
no seam. Only Ogg Vorbis is written: MP3 encoders pad the ends and would break
the loop.

Run alone: /usr/bin/python3 tools/make_music.py [track name...]
"""
import os
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from audio.synth import RATE, Band, Decay, Mix, Noise, Sweep, WriteWav  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sound", "bgm")


def Hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


class Loop:
    """A stereo buffer of exactly one loop; whatever runs off the end wraps."""

    def __init__(self, length):
        self.length = length
        self.left = np.zeros(length)
        self.right = np.zeros(length)

    def Add(self, start, sound, pan=0.0):
        gain_l, gain_r = np.sqrt(0.5 * (1 - pan)), np.sqrt(0.5 * (1 + pan))
        start %= self.length
        head = min(len(sound), self.length - start)
        for buffer, gain in ((self.left, gain_l), (self.right, gain_r)):
            buffer[start:start + head] += gain * sound[:head]
            buffer[:len(sound) - head] += gain * sound[head:]


def Filtered(loop, low_hz, high_hz):
    # Circular filtering: the loop is one period, so the start sees the end.
    out = Loop(loop.length)
    out.left = Band(loop.left, low_hz, high_hz)
    out.right = Band(loop.right, low_hz, high_hz)
    return out


def Echo(loop, delay, feedback, repeats):
    """Ping-pong echo, wrapped round the loop."""
    out = Loop(loop.length)
    out.left, out.right = loop.left.copy(), loop.right.copy()
    for n in range(1, repeats + 1):
        gain = feedback ** n
        source = loop.left if n % 2 else loop.right
        target = out.right if n % 2 else out.left
        target += gain * np.roll(source, n * delay)
    return out


# --- Instruments: one note or hit as a mono array ---------------------------

def Kick(rng):
    body = Sweep(150, 45, 0.3, curve=7) * Decay(0.3, 0.09, attack=0.001)
    click = Band(Noise(rng, 0.01), 2000, 9000) * Decay(0.01, 0.002, attack=0.0)
    out = body.copy()
    out[: len(click)] += 0.3 * click
    return np.tanh(1.5 * out)


def Snare(rng):
    tone = Sweep(240, 180, 0.15, curve=4) * Decay(0.15, 0.04, attack=0.001)
    rattle = Band(Noise(rng, 0.2), 1200, 9000) * Decay(0.2, 0.06, attack=0.001)
    return Mix(0.6 * tone, 0.8 * rattle)


def Hat(rng, length):
    return Band(Noise(rng, length), 7000, 18000) * Decay(length, length / 4, attack=0.0005)


def Additive(freq, duration, harmonics, slope, detune_cents=0.0):
    """A band-limited saw-like tone: harmonic k at amplitude 1/k**slope."""
    t = np.arange(int(duration * RATE)) / RATE
    f = freq * 2 ** (detune_cents / 1200)
    out = np.zeros_like(t)
    for k in range(1, harmonics + 1):
        if k * f > 15000:
            break
        out += np.sin(2 * np.pi * k * f * t) / k ** slope
    return out


def Envelope(n, attack, release, sustain=1.0, decay=0.0):
    t = np.arange(n) / RATE
    env = np.minimum(t / attack, 1.0)
    if decay > 0:
        env = env * (sustain + (1 - sustain) * np.exp(-t / decay))
    tail = int(release * RATE)
    if tail:
        env[-tail:] *= np.linspace(1, 0, tail)
    return env


def Bass(midi, duration):
    sound = Additive(Hz(midi), duration, 30, 1.0) + 0.8 * Additive(Hz(midi - 12), duration, 1, 1)
    return sound * Envelope(len(sound), 0.004, 0.03, sustain=0.5, decay=0.08)


def Lead(midi, duration):
    sound = Additive(Hz(midi), duration, 14, 1.0, 5) + Additive(Hz(midi), duration, 14, 1.0, -5)
    # A little vibrato-free brightness on top: the octave, quietly.
    sound += 0.25 * Additive(Hz(midi + 12), duration, 6, 1.2)
    return sound * Envelope(len(sound), 0.006, 0.06, sustain=0.7, decay=0.15)


def Pad(midi, duration, detune):
    sound = Additive(Hz(midi), duration, 10, 1.3, detune)
    return sound * Envelope(len(sound), 0.25, 0.35)


# --- Composition -------------------------------------------------------------

# Chord qualities as semitones above the root.
MINOR, MAJOR = (0, 3, 7), (0, 4, 7)


@dataclass
class Track:
    name: str
    bpm: int
    key: int  # MIDI note of the key's root, in the bass octave
    progression: list  # one (semitones above key, quality) per bar of a 4-bar cycle
    sections: list  # (bars, set of parts playing)
    kick: str  # 16 steps, x = hit
    snare: str
    hats: str  # x closed, o open
    bass: list  # 16 steps: semitones above the chord root, or None for a rest
    melodies: dict = field(default_factory=dict)  # name -> [(step, steps, semitones above key)]
    seed: int = 0

    def StepSamples(self):
        samples = RATE * 15 / self.bpm
        assert samples == int(samples), "a 16th note must be a whole number of samples"
        return int(samples)


def Render(track):
    step = track.StepSamples()
    bar = 16 * step
    bars = sum(n for n, _ in track.sections)
    rng = np.random.default_rng(track.seed)
    kick, snare = Kick(rng), Snare(rng)
    closed, open_hat = Hat(rng, 0.05), Hat(rng, 0.25)
    drums, bass, lead, pads = (Loop(bars * bar) for _ in range(4))

    bar_index = 0
    for count, parts in track.sections:
        for _ in range(count):
            start = bar_index * bar
            root, quality = track.progression[bar_index % len(track.progression)]
            chord_root = track.key + root
            for s in range(16):
                at = start + s * step
                if "drums" in parts or "half" in parts:
                    if track.kick[s] == "x" and ("drums" in parts or s % 8 == 0):
                        drums.Add(at, kick)
                    if track.snare[s] == "x" and "drums" in parts:
                        drums.Add(at, 0.7 * snare, pan=-0.2)
                if "roll" in parts and bar_index % 4 == 3 and s >= 8:
                    drums.Add(at, (0.3 + 0.05 * (s - 8)) * snare, pan=-0.6 + 0.15 * (s - 8))
                if "hats" in parts or "drums" in parts:
                    # The hats swing between the sides, the off-beats to the right.
                    hat_pan = 0.65 if s % 4 else -0.45
                    if track.hats[s] == "x":
                        drums.Add(at, 0.35 * closed, pan=hat_pan)
                    elif track.hats[s] == "o":
                        drums.Add(at, 0.3 * open_hat, pan=hat_pan)
                if "bass" in parts and track.bass[s] is not None:
                    bass.Add(at, Bass(chord_root + track.bass[s], 1.8 * step / RATE))
            if "pads" in parts:
                for i, interval in enumerate(quality):
                    midi = chord_root + 24 + interval
                    pads.Add(start, Pad(midi, (bar + step * 2) / RATE, 7), pan=-0.5 + 0.5 * i)
                    pads.Add(start, Pad(midi, (bar + step * 2) / RATE, -7), pan=0.5 - 0.5 * i)
            for index, (name, notes) in enumerate(track.melodies.items()):
                if name not in parts:
                    continue
                # Two melodies answer each other from either side.
                pan = 0.4 if index % 2 == 0 else -0.45
                # A melody spans four bars; this bar plays its quarter of it.
                part_bar = bar_index % 4
                for note_step, steps, semis in notes:
                    if note_step // 16 == part_bar:
                        lead.Add(start + (note_step % 16) * step,
                                 Lead(track.key + 24 + semis, steps * step / RATE), pan=pan)
            bar_index += 1

    bass = Filtered(bass, 30, 1400)
    pads = Filtered(pads, 120, 3500)
    # The right pad a few milliseconds late: the chords open up across the room.
    pads.right = np.roll(pads.right, int(0.013 * RATE))
    lead = Echo(Filtered(lead, 150, 7000), 3 * step, 0.35, 4)
    left = 1.0 * drums.left + 0.55 * bass.left + 0.16 * pads.left + 0.16 * lead.left
    right = 1.0 * drums.right + 0.55 * bass.right + 0.16 * pads.right + 0.16 * lead.right
    mix = np.stack([left, right], axis=1)
    mix = np.tanh(1.2 * mix / np.max(np.abs(mix)))
    return Level(mix), bars * bar


# The loudness of the first two tracks, which the effects' volumes were set
# against: every track sits here so volume 12 leaves the hits on top.
TARGET_RMS = 10 ** (-12.7 / 20)
CEILING = 0.97


def Level(mix):
    """Brings the mix to the target RMS, soft-limiting the few peaks that would
    pass the ceiling."""
    for _ in range(4):
        mix = mix * (TARGET_RMS / np.sqrt(np.mean(mix ** 2)))
        mix = CEILING * np.tanh(mix / CEILING)
    return mix


# Melody notes: (step from the start of the 4-bar phrase, length in steps, semitones above the key).
# fmt: off
RISE = [(0, 3, 12), (3, 3, 15), (6, 2, 19), (8, 4, 17), (12, 2, 15), (14, 2, 12),
        (16, 3, 8), (19, 3, 12), (22, 2, 15), (24, 6, 17), (30, 2, 15),
        (32, 3, 10), (35, 3, 14), (38, 2, 17), (40, 4, 19), (44, 2, 17), (46, 2, 14),
        (48, 3, 12), (51, 3, 15), (54, 2, 19), (56, 8, 24)]
STAB = [(0, 2, 24), (2, 1, 24), (4, 2, 22), (6, 2, 19), (8, 2, 24), (12, 4, 27),
        (16, 2, 20), (18, 1, 20), (20, 2, 19), (22, 2, 15), (24, 2, 20), (28, 4, 24),
        (32, 2, 22), (34, 1, 22), (36, 2, 19), (38, 2, 17), (40, 2, 22), (44, 4, 26),
        (48, 2, 24), (50, 2, 22), (52, 2, 19), (54, 2, 15), (56, 8, 19)]
# fmt: on


def Arpeggio(progression):
    """Eighth notes over the chord of each bar: root, fifth, octave, tenth..."""
    notes = []
    for s in range(0, 64, 2):
        root, quality = progression[s // 16]
        tone = [0, 7, 12, 12 + quality[1], 12, 7, quality[1], 7][s // 2 % 8]
        notes.append((s, 2, root + tone))
    return notes


# fmt: off
CHASE = [(0, 2, 7), (2, 2, 10), (4, 2, 12), (6, 4, 14), (10, 2, 12), (12, 4, 10),
         (16, 2, 8), (18, 2, 12), (20, 2, 15), (22, 4, 14), (26, 2, 12), (28, 4, 8),
         (32, 2, 10), (34, 2, 14), (36, 2, 17), (38, 4, 19), (42, 2, 17), (44, 4, 14),
         (48, 2, 15), (50, 2, 14), (52, 2, 11), (54, 2, 7), (56, 8, 11)]
# fmt: on

# fmt: off
# A slow, heavy hook for the half-time track, over i iv VI V in C minor (the
# 11 is the leading tone of the V chord).
HOOK = [(0, 4, 12), (4, 2, 15), (6, 2, 17), (8, 6, 19), (14, 2, 17), (16, 4, 20), (20, 2, 19),
        (22, 2, 17), (24, 6, 15), (30, 2, 12), (32, 4, 8), (36, 2, 12), (38, 2, 15),
        (40, 6, 17), (46, 2, 15), (48, 4, 14), (52, 2, 11), (54, 2, 14), (56, 8, 19)]
# Syncopated calls, each answered a step lower.
CALL = [(0, 2, 19), (3, 2, 19), (6, 2, 17), (8, 2, 15), (10, 6, 12), (16, 2, 17), (19, 2, 17),
        (22, 2, 15), (24, 2, 14), (26, 6, 10), (32, 2, 15), (35, 2, 15), (38, 2, 14),
        (40, 2, 12), (42, 6, 8), (48, 2, 10), (50, 2, 12), (52, 2, 14), (54, 2, 15),
        (56, 8, 12)]
# fmt: on

# Every track runs intro, A, B, a break without the kick, a build back in, and
# A and B again, so a long match hears the music move. Part names: drums (kick,
# snare and hats), half (the kick on the bar's half notes only), hats, bass,
# pads, roll (a snare roll into every fourth bar), and the melodies by name.
TRACKS = [
    Track(
        name="crimson_ring", bpm=140, key=33,  # A minor: i VI VII i
        progression=[(0, MINOR), (-4, MAJOR), (-2, MAJOR), (0, MINOR)],
        sections=[(4, {"hats", "pads"}),                                  # intro
                  (8, {"drums", "bass", "pads", "rise"}),                 # A
                  (8, {"drums", "bass", "stab"}),                         # B
                  (8, {"pads", "rise"}),                                  # break
                  (4, {"hats", "half", "bass", "pads", "roll"}),          # build
                  (8, {"drums", "bass", "pads", "rise"}),                 # A
                  (8, {"drums", "bass", "pads", "stab"}),                 # B
                  (8, {"drums", "bass", "pads", "stab", "rise"})],        # both
        kick="x.....x.x.......", snare="....x.......x...", hats="x.x.x.x.x.x.x.xo",
        bass=[0, None, 0, 12, 0, None, 0, 12, 0, None, 0, 12, 0, 10, 12, 7],
        melodies={"rise": RISE, "stab": STAB}, seed=7),
    Track(
        name="iron_rush", bpm=150, key=28,  # E minor: i VI VII V
        progression=[(0, MINOR), (-4, MAJOR), (-2, MAJOR), (-5, MAJOR)],
        sections=[(4, {"hats", "arp"}),                                   # intro
                  (8, {"drums", "bass", "arp", "pads"}),                  # A
                  (8, {"drums", "bass", "pads", "chase"}),                # B
                  (8, {"pads", "arp"}),                                   # break
                  (4, {"half", "hats", "bass", "pads", "arp", "roll"}),   # build
                  (12, {"drums", "bass", "pads", "arp"}),                 # A
                  (8, {"drums", "bass", "pads", "chase"}),                # B
                  (8, {"drums", "bass", "pads", "chase", "arp"})],        # both
        kick="x.....x...x.....", snare="....x..x....x...", hats="xxx.xxx.xxx.xxo.",
        bass=[0, 0, 12, 0, 0, 12, 0, 0, 12, 0, 0, 12, 0, 12, 10, 7],
        melodies={"arp": Arpeggio([(0, MINOR), (-4, MAJOR), (-2, MAJOR), (-5, MAJOR)]),
                  "chase": CHASE}, seed=11),
    Track(
        name="storm_gate", bpm=126, key=36,  # C minor: i iv VI V
        progression=[(0, MINOR), (5, MINOR), (-4, MAJOR), (-5, MAJOR)],
        sections=[(4, {"pads", "hats"}),                                  # intro
                  (8, {"drums", "bass", "pads"}),                         # A
                  (8, {"drums", "bass", "pads", "hook"}),                 # B
                  (8, {"pads", "hook"}),                                  # break
                  (4, {"half", "hats", "bass", "pads", "roll"}),          # build
                  (8, {"drums", "bass", "pads", "arp"}),                  # A
                  (8, {"drums", "bass", "pads", "hook", "arp"})],         # B
        kick="x.......x.x.....", snare="........x.......", hats="x.x.x.x.x.x.x.x.",
        bass=[0, None, None, 0, None, None, 12, None, 0, None, None, 0, None, 7, 10, None],
        melodies={"hook": HOOK,
                  "arp": Arpeggio([(0, MINOR), (5, MINOR), (-4, MAJOR), (-5, MAJOR)])},
        seed=23),
    Track(
        name="ember_step", bpm=135, key=30,  # F sharp minor: i VI i VII
        progression=[(0, MINOR), (-4, MAJOR), (0, MINOR), (-2, MAJOR)],
        sections=[(4, {"hats", "bass"}),                                  # intro
                  (8, {"drums", "bass", "pads", "call"}),                 # A
                  (8, {"drums", "bass", "arp"}),                          # B
                  (8, {"pads", "call"}),                                  # break
                  (4, {"half", "hats", "bass", "pads", "roll"}),          # build
                  (8, {"drums", "bass", "pads", "call"}),                 # A
                  (8, {"drums", "bass", "pads", "arp"}),                  # B
                  (8, {"drums", "bass", "pads", "call", "arp"})],         # both
        kick="x...x...x...x..x", snare="....x.......x..x", hats="x.xxx.xxx.xxx.xo",
        bass=[0, 0, None, 0, 12, None, 0, None, 0, 0, None, 0, 10, None, 7, None],
        melodies={"call": CALL,
                  "arp": Arpeggio([(0, MINOR), (-4, MAJOR), (0, MINOR), (-2, MAJOR)])},
        seed=31),
]


def Main(only):
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        for track in TRACKS:
            if only and track.name not in only:
                continue
            mix, length = Render(track)
            wav = os.path.join(workdir, track.name + ".wav")
            WriteWav(wav, mix)
            ogg = os.path.join(OUT, track.name + ".ogg")
            # A fixed stream serial number keeps the file the same on every run.
            subprocess.run(["oggenc", "-Q", "-q", "2", "-s", "1234", "-o", ogg, wav], check=True)
            print("wrote %s: %.2f s, %d samples" % (os.path.normpath(ogg), length / RATE, length))


if __name__ == "__main__":
    Main(sys.argv[1:])
