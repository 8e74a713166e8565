#!/usr/bin/env python3
"""The figures table of bench/README.md, made from the benchmarks' JSON.

    bench/figures_table.py RESULTS_DIR            # prints the table
    bench/figures_table.py RESULTS_DIR --write bench/README.md

RESULTS_DIR holds what bench/run_figures.sh writes: one Google Benchmark JSON file per executable
(bench_game.json, ...), window_title.json, window_board.json and window_play.json from
window_bench.sh, web_transfer.json from web_transfer.py --json when the site was built, and
web_idle.json from web_bench.mjs --base SITE --json when a base build's site was given. A
figure whose file is missing shows as "not measured". --write replaces the lines between the
README's figures markers and leaves the rest as it is.
"""
import json
import os
import re
import sys

BEGIN = "<!-- figures table: made by bench/figures_table.py -->"
END = "<!-- end of figures table -->"


def load(results, name):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def benchmark(results, executable, name):
    """One benchmark's entry: its median when repeated, else its only run."""
    data = load(results, executable + ".json")
    if not data:
        return None
    def base(run):  # without what a benchmark's own settings add (/manual_time, /iterations:1)
        return re.sub(r"/(manual_time|real_time|iterations:\d+)", "", run.get("run_name", run["name"]))

    runs = [b for b in data.get("benchmarks", []) if base(b) == name]
    for run in runs:
        if run.get("aggregate_name") == "median":
            return run
    plain = [r for r in runs if r.get("run_type", "iteration") == "iteration"]
    return plain[0] if plain else None


UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def time_ms(run):
    return run["real_time"] * UNIT_MS[run.get("time_unit", "ns")]


def fmt_ms(ms):
    if ms < 0.01:
        return f"{ms * 1000:.2f} µs"
    if ms < 1:
        return f"{ms * 1000:.0f} µs"
    return f"{ms:.2f} ms"


def mean_counter(results, executable, prefix, counter):
    """The mean over a family's arguments (its seeds) of each one's median, or of its only run."""
    data = load(results, executable + ".json")
    if not data:
        return None
    family = [b for b in data.get("benchmarks", []) if b["name"].startswith(prefix) and counter in b]
    medians = [b[counter] for b in family if b.get("aggregate_name") == "median"]
    values = medians or [b[counter] for b in family if b.get("run_type", "iteration") == "iteration"]
    return sum(values) / len(values) if values else None


# Each row: figure, how to read it (a value or None), how to show it, the budget, whether it is met.
def rows(results):
    def bm(executable, name, read=time_ms):
        run = benchmark(results, executable, name)
        return read(run) if run else None

    def window(case, key):
        data = load(results, f"window_{case}.json")
        if not data:
            return None
        value = data
        for part in key.split("."):
            value = value[part]
        return value

    def idle(screen):
        data = load(results, "web_idle.json")
        return data["screens"][screen]["percentOfBaseAt60"] if data else None

    def readbacks():
        data = load(results, "web_idle.json")
        return data["readbacks"]["site"] if data else None

    def web(device, key):
        data = load(results, "web_transfer.json")
        return data[device][key] if data and device in data else None

    mib = lambda v: f"{v:.1f} MiB"
    pct = lambda v: f"{v:.1f} %"
    mb = lambda v: f"{v:.2f} MB"
    return [
        ("one engine step of the 500-picture scene (`BM_EngineStep`)",
         bm("bench_engine_step", "BM_EngineStep"), fmt_ms, "< 0.2 ms", lambda v: v < 0.2),
        ("heap allocations per engine step (`BM_EngineStepAllocations`)",
         bm("bench_frame_allocations", "BM_EngineStepAllocations", lambda r: r["allocs_per_frame"]),
         lambda v: f"{v:g}", "0", lambda v: v == 0),
        ("a 1920×1080 frame with a card turning (`BM_BoardFrameCardTurning`)",
         bm("bench_software_render", "BM_BoardFrameCardTurning"), fmt_ms, "≤ 8 ms", lambda v: v <= 8),
        ("pixels drawn per frame, idle title at 1280×800 (`BM_IdleTitleFrame`, both seeds)",
         mean_counter(results, "bench_software_render", "BM_IdleTitleFrame", "drawn_percent"), pct, "≤ 5 %",
         lambda v: v <= 5),
        ("pixels drawn per frame, idle show-me board (`BM_IdleShowMeBoardFrame`, both seeds)",
         mean_counter(results, "bench_software_render", "BM_IdleShowMeBoardFrame", "drawn_percent"), pct,
         "≤ 10 %", lambda v: v <= 10),
        ("dealing a 10-card board with its faces (`BM_DealTenCardBoardWithFaces`)",
         bm("bench_game", "BM_DealTenCardBoardWithFaces"), fmt_ms, "< 1 ms", lambda v: v < 1),
        ("a frame of play's logic, a card floating, two bursts (`BM_PlayFrameWithFloatAndTwoBursts`)",
         bm("bench_game", "BM_PlayFrameWithFloatAndTwoBursts"), fmt_ms, "< 0.1 ms", lambda v: v < 0.1),
        ("the heaviest frame's logic (`BM_HeaviestFrameLogic`)",
         bm("bench_game", "BM_HeaviestFrameLogic"), fmt_ms, "< 0.1 ms", lambda v: v < 0.1),
        ("most particles live over 1,000 pop bursts (`BM_ThousandPopBursts`)",
         bm("bench_game", "BM_ThousandPopBursts", lambda r: r["most_live"]), lambda v: f"{v:.0f}",
         "bounded (≤ 1,000)", lambda v: v <= 1000),
        ("a card's voice started after its samples were let go (`BM_PlayCardVoiceLetGo`)",
         bm("bench_audio", "BM_PlayCardVoiceLetGo"), fmt_ms, "within the mixer's next pass (32 ms)",
         lambda v: v < 32),
        ("start-up to the title, work alone on the virtual clock (`BM_StartupToTitle`)",
         bm("bench_startup", "BM_StartupToTitle"), fmt_ms, "—", None),
        ("CPU idle on the title, window (`window_bench.sh title`)",
         window("title", "cpu_percent_of_one_core"), pct, "≤ 5 % of a core", lambda v: v <= 5),
        ("CPU idle on a show-me board (`window_bench.sh board`)",
         window("board", "cpu_percent_of_one_core"), pct, "≤ 5 % of a core", lambda v: v <= 5),
        ("CPU with a card tapped every 0.5 s (`window_bench.sh play`)",
         window("play", "cpu_percent_of_one_core"), pct, "≤ 10 % of a core", lambda v: v <= 10),
        ("resident memory on the title", window("title", "rss_mib"), mib, "≤ 45 MiB", lambda v: v <= 45),
        ("resident memory after 60 s of play", window("play", "rss_mib"), mib, "≤ 45 MiB", lambda v: v <= 45),
        ("logic step interval in play, median / p99",
         (lambda m, p: (m, p) if m is not None else None)(window("play", "step_interval_ms.median"),
                                                          window("play", "step_interval_ms.p99")),
         lambda v: f"{v[0]:.1f} / {v[1]:.1f} ms", "steady 60 Hz (16.7 ms)", lambda v: abs(v[0] - 16.7) < 0.5),
        ("browser, phone 812x375 at 3x, sent before the first screen takes input (`web_transfer.py`)",
         web("phone 812x375 at 3x", "first_screen_mb"), mb, "≤ 2 MB", lambda v: v <= 2),
        ("browser, phone, the whole first visit", web("phone 812x375 at 3x", "first_visit_mb"), mb, "≤ 4.5 MB",
         lambda v: v <= 4.5),
        ("browser, tablet 1024x768 at 2x, sent before the first screen takes input",
         web("tablet 1024x768 at 2x", "first_screen_mb"), mb, "≤ 3.5 MB", lambda v: v <= 3.5),
        ("browser, phone at 3x idle on the title: pixels drawn a second against the base build (`web_bench.mjs --base`)",
         idle("title"), pct, "≤ 45 %", lambda v: v <= 45),
        ("browser, phone at 3x idle on a show-me board, against the base build", idle("board"), pct, "≤ 45 %",
         lambda v: v <= 45),
        ("browser, pixel read-backs from the GPU over the phone's journeys (readPixels, getImageData)", readbacks(),
         lambda v: f"{v['readPixels'] + v['getImageData']}", "0", lambda v: v["readPixels"] + v["getImageData"] == 0),
    ]


def machine(results):
    context = load(results, "context.json") or {}
    cpus = "?"
    for name in sorted(os.listdir(results)):
        if name.startswith("bench_") and name.endswith(".json"):
            cpus = load(results, name).get("context", {}).get("num_cpus", "?")
            break
    return f"a {context.get('build_type', '?')} build, {cpus} cores, load average {context.get('load', '?')} at the start"


def table(results):
    lines = ["| figure | current | budget | met |", "|---|---|---|---|"]
    for figure, value, show, budget, met in rows(results):
        if value is None:
            lines.append(f"| {figure} | not measured | {budget} | — |")
            continue
        verdict = "—" if met is None else ("met" if met(value) else "**not met**")
        lines.append(f"| {figure} | {show(value)} | {budget} | {verdict} |")
    lines.append("")
    lines.append(f"Measured on {machine(results)}.")
    return "\n".join(lines)


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--write"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    made = table(argv[1])
    if len(argv) == 2:
        print(made)
        return 0
    with open(argv[3]) as f:
        text = f.read()
    if BEGIN not in text or END not in text:
        print(f"{argv[3]} has no figures markers", file=sys.stderr)
        return 1
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(argv[3], "w") as f:
        f.write(head + BEGIN + "\n" + made + "\n" + END + tail)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
