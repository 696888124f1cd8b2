#!/usr/bin/env bash
# Writes the tiny music fixtures the sound tests decode: a short quiet tone as
# MP3 and as Ogg Vorbis. Run from the repository root; the output is committed.
#   tools/make_audio_fixtures.sh   (needs sox, lame, oggenc)
set -euo pipefail

out=tests/fixtures/audio
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

sox -n -r 22050 -c 1 -b 16 "$tmp/tone.wav" synth 0.3 sine 440 gain -12
lame --quiet -b 32 -m m "$tmp/tone.wav" "$out/tone.mp3"
oggenc --quiet -q 0 -o "$out/tone.ogg" "$tmp/tone.wav"
ls -l "$out"
