#!/usr/bin/python3
"""Regenerates every shipped asset from our own generator scripts."""
import pathlib
import subprocess
import sys

TOOLS = pathlib.Path(__file__).resolve().parent
GENERATORS = [
    "make_fighter.py",
    "make_stages.py",
    "make_contact_sheets.py",
    "make_sounds.py",
    # Checked pixel by pixel after it is built; the chart in docs/ is redrawn.
    "make_font.py --check docs/font_chart.png",
    "make_music.py",
]


def main() -> int:
    for name in GENERATORS:
        print(f"== {name}", flush=True)
        script, *args = name.split()
        result = subprocess.run([sys.executable, str(TOOLS / script), *args], cwd=TOOLS.parent)
        if result.returncode != 0:
            print(f"{name} failed with {result.returncode}", file=sys.stderr)
            return result.returncode
    return 0


if __name__ == "__main__":
    sys.exit(main())
