#!/usr/bin/python3
"""What a player without a graphics driver pays: the real program in a real X
window (a private Xvfb at 640x480), idling on the title and then in a match
with both players attacking. Samples the process's CPU time, its anonymous
resident memory and the libraries it mapped, and times its passes through a
preloaded probe (pass_clock.cpp). Writes the figures as JSON.
    real_window.py VQD ASSETS PASS_CLOCK_LIB OUT.json [SECONDS]"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))
import e2e_support as e2e  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
# Libraries that mean OpenGL (and Mesa's LLVM behind it) was loaded.
GL_LIBRARIES = ("libGL.so", "libGLX", "libGLdispatch", "libLLVM", "swrast_dri", "libEGL")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def rss_anon_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("RssAnon:"):
                return int(line.split()[1]) / 1024
    return -1.0


def gl_libraries(pid):
    with open(f"/proc/{pid}/maps") as f:
        names = {line.split()[-1] for line in f if "/" in line}
    return sorted(os.path.basename(n) for n in names if any(g in n for g in GL_LIBRARIES))


def cpu_percent_over(pid, seconds, action=None):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    while time.monotonic() - start < seconds:
        if action:
            action()
        else:
            time.sleep(0.1)
    return 100.0 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def pacing(marks_us, start_us, end_us):
    ms = [(b - a) / 1000 for a, b in zip(marks_us, marks_us[1:]) if start_us <= a and b <= end_us]
    if len(ms) < 10:
        return {"p50_ms": -1.0, "p99_ms": -1.0, "max_ms": -1.0, "passes": len(ms)}
    ms.sort()
    return {"p50_ms": statistics.median(ms), "p99_ms": ms[int(len(ms) * 0.99)],
            "max_ms": ms[-1], "passes": len(ms)}


def main():
    vqd, assets, probe, out = sys.argv[1:5]
    seconds = float(sys.argv[5]) if len(sys.argv) > 5 else 10.0
    work = tempfile.mkdtemp(prefix="vqd_window_bench_")
    pass_log = os.path.join(work, "passes.txt")
    display = e2e.Display(work)
    game = None
    try:
        env = {"LD_PRELOAD": os.path.abspath(probe), "VQD_PASS_LOG": pass_log}
        game = e2e.start_game(display, [vqd], assets, env)
        time.sleep(3.0)  # loading done, the window settled
        clock = time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000
        title_cpu = cpu_percent_over(game.pid, seconds)
        title_span = (clock, time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000)
        display.press("a")
        time.sleep(4.0)  # the round's opening calls

        # Both players punch and kick, each a few times a second.
        keys = ["a", "Left", "d", "Right"]
        step = [0]

        def attack():
            display.press(keys[step[0] % len(keys)])
            step[0] += 1
            time.sleep(0.05)

        clock = time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000
        match_cpu = cpu_percent_over(game.pid, seconds, attack)
        match_span = (clock, time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000)
        rss = rss_anon_mb(game.pid)
        gl = gl_libraries(game.pid)
        display.press("Escape")
        code = e2e.wait_exit(game)
        game = None
        with open(pass_log) as f:
            marks = [int(line) for line in f if line.strip()]
        result = {
            "title_cpu_percent": title_cpu,
            "match_cpu_percent": match_cpu,
            "rss_anon_MB": rss,
            "gl_libraries": gl,
            "title_pacing": pacing(marks, *title_span),
            "match_pacing": pacing(marks, *match_span),
            "exit_code": code,
        }
    finally:
        if game is not None:
            game.kill()
            game.wait()
        display.close()
    with open(out, "w") as f:
        json.dump(result, f, indent=1)
    tp, mp = result["title_pacing"], result["match_pacing"]
    print("real window: title %.1f %% (pass median %.2f ms), match %.1f %% (pass median %.2f ms), "
          "RssAnon %.1f MB, GL libraries: %s" % (title_cpu, tp["p50_ms"], match_cpu, mp["p50_ms"],
                                                 rss, ", ".join(gl) or "none"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
