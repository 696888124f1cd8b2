#!/usr/bin/python3
"""Turns one benchmark run (Google Benchmark JSON, and the real-window
benchmark's JSON when given) into the README's table of figures beside their
targets.
    perf_table.py results.json [window_results.json]"""
import json
import sys


def main() -> int:
    with open(sys.argv[1]) as f:
        runs = {b["name"]: b for b in json.load(f)["benchmarks"]}
    window = None
    if len(sys.argv) > 2:
        with open(sys.argv[2]) as f:
            window = json.load(f)

    def get(name, key):
        return runs[name][key]

    title = runs["BM_TitleIdlePacing/iterations:1/real_time"]
    match = runs["BM_MatchPacing/iterations:1/real_time"]
    update_ns = get("BM_UpdateMatch", "real_time")
    frame_us = get("BM_MatchFrame/repeats:5_median", "real_time")
    title_frame_us = get("BM_TitleFrame", "real_time")
    start0 = runs["BM_StartUp/0/iterations:5/manual_time"]
    start50 = runs["BM_StartUp/50/iterations:5/manual_time"]
    memory = runs["BM_TenMinutesMemory/iterations:1"]
    verify = runs["BM_VerifyFiveRoundMatch/repeats:5_median"]
    verify_ms = verify["real_time"]

    rollback_us = runs["BM_Rollback8Frames"]["real_time"]
    session = runs["BM_Session100msJitterLoss/iterations:1"]
    online = runs["BM_OnlineMatchPacing/iterations:1/real_time"]

    def mark(ok):
        return "met" if ok else "**missed**"

    rows = [
        ("Match update (`UpdateMatch`), both fighters attacking and reeling",
         f"{update_ns:.1f} ns", "at most 1 µs", mark(update_ns <= 1000)),
        ("Whole match frame, software renderer, 640×480, busiest phase (median of 5)",
         f"{frame_us / 1000:.2f} ms", "at most 2 ms", mark(frame_us <= 2000)),
        ("Title frame", f"{title_frame_us / 1000:.2f} ms", "—", "—"),
        ("Title screen idling: CPU of one core", f"{title['cpu_percent']:.1f} %", "at most 10 %",
         mark(title["cpu_percent"] <= 10)),
        ("Title screen: pass interval median / p99 / max",
         f"{title['p50_ms']:.2f} / {title['p99_ms']:.2f} / {title['max_ms']:.2f} ms",
         "17 / at most 18 ms", mark(round(title["p50_ms"]) == 17 and title["p99_ms"] <= 18)),
        ("Whole program during a match: CPU of one core", f"{match['cpu_percent']:.1f} %",
         "at most 15 %", mark(match["cpu_percent"] <= 15)),
        ("Match: pass interval median / p99 / max (10 s)",
         f"{match['p50_ms']:.2f} / {match['p99_ms']:.2f} / {match['max_ms']:.2f} ms",
         "17 / at most 18 ms", mark(round(match["p50_ms"]) == 17 and match["p99_ms"] <= 18)),
        ("Start-up to the first frame, all assets, 50 music files",
         f"{start50['real_time']:.0f} ms", "at most 300 ms", mark(start50["real_time"] <= 300)),
        ("Start-up with no music files", f"{start0['real_time']:.0f} ms", "—", "—"),
        ("Start-up cost of 50 music files (ratio to none)",
         f"{start50['real_time'] / start0['real_time']:.2f}×", "at most 1.5×",
         mark(start50["real_time"] <= 1.5 * start0["real_time"])),
        ("Resident memory after start-up (50 music files)", f"{start50['rss_MB']:.1f} MB",
         "at most 100 MB", mark(start50["rss_MB"] <= 100)),
        ("Resident memory over 10 minutes of play (after warm-up → end)",
         f"{memory['rss_after_warmup_MB']:.1f} → {memory['rss_at_end_MB']:.1f} MB", "flat",
         mark(memory["rss_at_end_MB"] <= memory["rss_after_warmup_MB"] * 1.02)),
        ("Online: an 8-frame rollback (restore, 8 frames simulated again)",
         f"{rollback_us:.2f} µs", "at most 20 µs", mark(rollback_us <= 20)),
        ("Online, 100 ms round trip, ±20 ms jitter, 3 % loss, 20,000 frames: largest rollback",
         f"{session['largest_rollback']:.0f} frames", "at most 8", mark(session["largest_rollback"] <= 8)),
        ("… frames stalled waiting for the other side",
         f"{session['stall_percent']:.2f} %", "at most 1 %", mark(session["stall_percent"] <= 1)),
        ("… largest gap between the two sides' frames",
         f"{session['max_frame_gap']:.0f} frames", "at most 2", mark(session["max_frame_gap"] <= 2)),
        ("… desyncs over the confirmed frames",
         f"{session['desyncs']:.0f} in {session['compared_frames']:.0f}", "0",
         mark(session["desyncs"] == 0 and session["compared_frames"] >= 19900)),
        ("Whole program hosting an online match (both sides' network work): CPU of one core",
         f"{online['cpu_percent']:.1f} %", "at most 10 %", mark(online["cpu_percent"] <= 10)),
        (f"Verifying a whole five-round match ({verify['frames']:.0f} frames, median of 5)",
         f"{verify_ms:.2f} ms", "at most 10 ms", mark(verify_ms <= 10)),
    ]
    if window:
        rows = with_window_rows(rows, window, mark)
    print("| figure | measured | target | |")
    print("|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    return 0


def with_window_rows(rows, w, mark):
    """The real window's figures, each after the headless figure it matches."""
    tp, mp = w["title_pacing"], w["match_pacing"]
    where = "real window (Xvfb 640×480)"
    after_title = [
        (f"Title screen idling, {where}: CPU of one core", f"{w['title_cpu_percent']:.1f} %",
         "at most 3 %", mark(w["title_cpu_percent"] <= 3)),
        (f"Title screen, {where}: pass interval median / p99 / max",
         f"{tp['p50_ms']:.2f} / {tp['p99_ms']:.2f} / {tp['max_ms']:.2f} ms", "median 17 ms",
         mark(round(tp["p50_ms"]) == 17)),
    ]
    after_match = [
        (f"Match with both players attacking, {where}: CPU of one core",
         f"{w['match_cpu_percent']:.1f} %", "at most 8 %", mark(w["match_cpu_percent"] <= 8)),
        (f"Match, {where}: pass interval median / p99 / max",
         f"{mp['p50_ms']:.2f} / {mp['p99_ms']:.2f} / {mp['max_ms']:.2f} ms", "median 17 ms",
         mark(round(mp["p50_ms"]) == 17)),
        (f"Anonymous resident memory (`RssAnon`) in a match, {where}",
         f"{w['rss_anon_MB']:.1f} MB", "at most 64 MB", mark(w["rss_anon_MB"] <= 64)),
        (f"OpenGL libraries loaded, {where}", ", ".join(w["gl_libraries"]) or "none", "none",
         mark(not w["gl_libraries"])),
    ]
    out = []
    for row in rows:
        out.append(row)
        if row[0].startswith("Title screen: pass interval"):
            out += after_title
        if row[0].startswith("Match: pass interval"):
            out += after_match
    return out


if __name__ == "__main__":
    sys.exit(main())
