#!/usr/bin/python3
"""A whole online match between two real programs on two virtual displays,
over UDP on 127.0.0.1. Checks:
- a punch on the joiner's keyboard starts the match on both screens;
- the host's White, crouching and sweeping, knocks the idle Black out round
  after round; both screens see every round begin with full bars and the
  match ends with both back on the title;
- the session is still live: a punch on the host starts a second match on
  both screens;
- after Escape on both, each side has kept the first match as a replay, the
  two files are the same byte for byte, and `--verify-replay` passes on each.
    online_match.py <program> <asset folder>"""
import glob
import os
import subprocess
import sys
import time

import e2e_support as e2e
from online_play import connect

# Five knock-outs at full pace take about a minute; a loaded machine runs slower.
MATCH_SECONDS = 300
FULL = (e2e.BAR_LENGTH, e2e.BAR_LENGTH)


class RoundWatch:
    """Counts the rounds a screen shows begin: full bars after a knock-out."""

    def __init__(self):
        self.rounds = 1
        self.knocked_out = False

    def see(self, screen):
        shown = e2e.bars(screen)
        if shown[1] == 0:
            self.knocked_out = True
        elif shown == FULL and self.knocked_out:
            self.knocked_out = False
            self.rounds += 1


def play_match(host, joiner):
    watches = {host.name: RoundWatch(), joiner.name: RoundWatch()}
    ended = set()
    deadline = time.monotonic() + MATCH_SECONDS
    host.display.key_down("s")
    try:
        while len(ended) < 2:
            host.check(time.monotonic() < deadline,
                       "the match did not end within %d s (rounds seen: %s)"
                       % (MATCH_SECONDS, {k: w.rounds for k, w in watches.items()}))
            host.display.press("d")
            for s in (host, joiner):
                screen = s.grab()
                if e2e.title_screen(screen):
                    ended.add(s.name)
                elif s.name not in ended:
                    watches[s.name].see(screen)
    finally:
        host.display.key_up("s")
    return {name: w.rounds for name, w in watches.items()}


def replay_files(session):
    """The side's replays, longest first: the whole match before the start of
    the second (both may be named for the same second)."""
    return sorted(glob.glob(os.path.join(session.display.data_home, "vornak-quelmir-dumro",
                                         "replays", "*")), key=os.path.getsize, reverse=True)


def steps(host):
    program, assets = sys.argv[1], sys.argv[2]
    joiner = e2e.Session("online_match_join")
    try:
        connect(host, joiner, program, assets)
        joiner.display.press("a")
        for s in (host, joiner):
            s.wait_for("full health bars on both screens", lambda screen: e2e.bars(screen) == FULL,
                       timeout=10)
        print("a punch on the joiner started the match on both screens")

        started = time.monotonic()
        rounds = play_match(host, joiner)
        print("the match ended on both screens after %.0f s; rounds seen: %s"
              % (time.monotonic() - started, rounds))
        for name, count in rounds.items():
            host.check(count == 5, "%s saw %d rounds, not White's five straight wins"
                       % (name, count))

        host.display.press("a")
        for s in (host, joiner):
            s.wait_for("a second match on both screens", lambda screen: e2e.bars(screen) == FULL,
                       timeout=10)
        print("still connected: a punch on the host started a second match on both screens")

        joiner.display.press("Escape")
        joiner.check(joiner.wait_exit() == 0, "Escape on the joiner: nonzero exit code")
        host.wait_for("the host back on its title", e2e.title_screen, timeout=10)
        host.display.press("Escape")
        host.check(host.wait_exit() == 0, "Escape on the host: nonzero exit code")

        # The first match, whole, and what was confirmed of the second.
        kept = {s.name: replay_files(s) for s in (host, joiner)}
        for name, files in kept.items():
            host.check(len(files) == 2, "%s kept %d replays, not 2: %s" % (name, len(files), files))
        contents = {name: [open(f, "rb").read() for f in files] for name, files in kept.items()}
        host.check(contents[host.name][0] == contents[joiner.name][0],
                   "the two sides' replays of the match differ")
        for files in kept.values():
            result = subprocess.run([os.path.abspath(program), "--verify-replay", files[0]], cwd=assets,
                                    stdout=subprocess.PIPE, text=True, timeout=60)
            host.check(result.returncode == 0 and " match," in result.stdout,
                       "verifying %s: %s" % (files[0], result.stdout.strip()))
        print("both sides kept the match, byte for byte the same (%d bytes), and it verifies"
              % len(contents[host.name][0]))
    finally:
        joiner.close()


if __name__ == "__main__":
    e2e.run("online_match", steps)
