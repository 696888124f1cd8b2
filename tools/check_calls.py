#!/usr/bin/python3
"""Checks that every announcer call is understood: an offline recogniser
(pocketsphinx, US English model) limited to the game's own phrases must pick the
right phrase for each call file.

    tools/check_calls.py [se_folder]   ->  one line per call, then a summary;
                                           exit 1 if any call is misheard,
                                           77 if the recogniser is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODEL = "/usr/share/pocketsphinx/model/en-us"

# File stem and the words a listener should hear.
# fmt: off
PHRASES = [
    ("round1",     "round one"),
    ("round2",     "round two"),
    ("round3",     "round three"),
    ("round4",     "round four"),
    ("round5",     "round five"),
    ("round6",     "round six"),
    ("round7",     "round seven"),
    ("round8",     "round eight"),
    ("finalround", "final round"),
    ("fight",      "fight"),
    ("KO",         "k o"),
    ("perfect",    "perfect"),
    ("great",      "great"),
    ("doubleKO",   "double k o"),
    ("timeup",     "time up"),
    ("redwin",     "red wins"),
    ("bluewin",    "blue wins"),
]
# fmt: on


def Available():
    return (shutil.which("pocketsphinx_continuous") and shutil.which("sox")
            and os.path.isdir(os.path.join(MODEL, "en-us")))


def Heard(wav, grammar, workdir):
    """The phrase the recogniser picks for one file ('' when it picks none)."""
    pcm = os.path.join(workdir, "call16.wav")
    # The model is trained on 16 kHz mono speech; a little silence either side
    # lets its voice-activity detector find the start and the end of the call.
    subprocess.run(["sox", "-R", wav, "-r", "16000", "-c", "1", "-b", "16", pcm,
                    "pad", "0.3", "0.3"], check=True)
    result = subprocess.run(
        ["pocketsphinx_continuous", "-infile", pcm, "-jsgf", grammar,
         "-hmm", os.path.join(MODEL, "en-us"),
         "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-logfn", os.devnull],
        check=True, capture_output=True, text=True)
    lines = [line.strip() for line in result.stdout.splitlines() if line.strip()]
    return " ".join(lines)


def Main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sound", "se")
    if not Available():
        print("pocketsphinx or its US English model is not installed: skipped")
        return 77
    wrong = 0
    with tempfile.TemporaryDirectory() as workdir:
        grammar = os.path.join(workdir, "calls.jsgf")
        with open(grammar, "w") as out:
            out.write("#JSGF V1.0;\ngrammar calls;\npublic <call> = %s ;\n"
                      % " | ".join(words for _, words in PHRASES))
        for stem, words in PHRASES:
            heard = Heard(os.path.join(folder, stem + ".wav"), grammar, workdir)
            ok = heard == words
            wrong += 0 if ok else 1
            print("%-10s %-12s heard %-14s %s" % (stem, '"' + words + '"', '"' + heard + '"',
                                                   "ok" if ok else "WRONG"))
    print("recognised %d of %d calls" % (len(PHRASES) - wrong, len(PHRASES)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(Main())
