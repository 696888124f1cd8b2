#!/usr/bin/python3
"""Two real programs on two virtual displays play each other over UDP on
127.0.0.1. Checks:
- `--host PORT` and `--join 127.0.0.1:PORT` connect, and a punch on the
  host's keyboard starts the match on both screens (both bars full);
- White (the host) crouching and punching lands low kicks on the joiner's
  standing Black: Black's bar drops, and once the red trail is gone both
  screens show the same two bars;
- Escape ends the joiner with exit code 0; the host says the opponent left,
  returns to its title, and Escape ends it with exit code 0.
    online_play.py <program> <asset folder>"""
import socket
import sys
import time

import e2e_support as e2e


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def connect(host, joiner, program, assets):
    """Starts the host on a free port and the joiner calling it, each on its
    own display, and gives the handshake its moment."""
    port = free_udp_port()
    host.start_game([program, "--host", str(port)], assets)
    host.wait_for("the host's title", e2e.title_words_shown, timeout=20)
    joiner.start_game([program, "--join", "127.0.0.1:%d" % port], assets)
    joiner.wait_for("the joiner's title", e2e.title_words_shown, timeout=20)
    # The handshake is a round trip on loopback.
    time.sleep(1.5)


def steps(host):
    program, assets = sys.argv[1], sys.argv[2]
    joiner = e2e.Session("online_join")
    try:
        connect(host, joiner, program, assets)
        host.display.press("a")
        for s in (host, joiner):
            s.wait_for("full health bars on both screens",
                       lambda screen: e2e.bars(screen) == (250, 250), timeout=10)
        print("a punch on the host started the match on both screens")

        host.display.key_down("s")
        try:
            deadline = time.monotonic() + 25
            while e2e.bars(host.grab())[1] >= 250:
                host.check(time.monotonic() < deadline, "no low kick landed on Black in 25 s")
                host.display.press("a")
                time.sleep(0.5)
        finally:
            host.display.key_up("s")
        # The red trail drains; then both screens hold still.
        time.sleep(3)
        shown_host = e2e.bars(host.grab())
        shown_join = e2e.bars(joiner.grab())
        host.check(shown_host[1] < 250, "Black's bar did not drop: %s" % (shown_host,))
        host.check(shown_host == shown_join,
                   "the screens differ: host %s, joiner %s" % (shown_host, shown_join))
        print("hit on Black: both screens show bars", shown_host)

        joiner.display.press("Escape")
        code = joiner.wait_exit()
        joiner.check(code == 0, "Escape on the joiner: exit code %s" % code)
        host.wait_for("the host back on its title", e2e.title_screen, timeout=10)
        print("joiner left with exit code 0; the host is back on its title")
        host.display.press("Escape")
        code = host.wait_exit()
        host.check(code == 0, "Escape on the host: exit code %s" % code)
        print("Escape on the host: exit code 0")
    finally:
        joiner.close()


if __name__ == "__main__":
    e2e.run("online_play", steps)
