#!/bin/bash
# Measures the real windowed program under SDL's offscreen video driver and dummy audio:
# CPU (share of one core, from /proc/PID/stat over 20 s), resident memory (VmRSS from
# /proc/PID/status), threads by name, and the window's own counts (frames presented, pixels drawn,
# intervals between logic steps).
#
#   bench/window_bench.sh PROGRAM CASE [RENDERER]
#
# CASE: title (idle on the title), board (idle on a show-me board), play (a card tapped every
# 0.5 s on a board, for 60 s). RENDERER: an SDL render driver ("software", "opengl"), default: the
# program's own choice. The resources are taken from beside PROGRAM. Prints one JSON object.
# FLINDLE_BENCH_LATER=SECONDS starts an idle case's measured span that much later: the background
# shapes' first drifts, faster than every later one, end within 48 s of the screen being built.
set -euo pipefail
program=$1
case_name=$2
renderer=${3:-}
size=${FLINDLE_BENCH_SCREEN:-1280x800}
work=$(mktemp -d /tmp/flindle-window-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/documents"
# A launch that shows no upfront offer, so the title is idle.
printf '%s' '{"enableSounds":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,"showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false,"enableMusic":true}' \
  > "$work/documents/savedData.txt"

to_board() {
  printf 'wait 4000\ntap play\nwait 3500\ntap shapes\nwait 1500\ntap picturesChosen\nwait 800\ntap %s\n' "$1"
}
later=${FLINDLE_BENCH_LATER:-0}
case $case_name in
  title) settle=$((6 + later)); measure=20; : > "$work/script.txt" ;;
  board) settle=$((18 + later)); measure=20; to_board showMeChosen > "$work/script.txt" ;;
  play)
    settle=18; measure=60
    { to_board traditionalChosen; echo "wait 6000"
      for i in $(seq 0 200); do echo "tap card$((i % 10))"; echo "wait 500"; done; } > "$work/script.txt" ;;
  *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
quit_ms=$(( (settle + measure + 2) * 1000 ))
args=(--window "$size" --documents "$work/documents" --script "$work/script.txt"
      --quit-after-ms "$quit_ms" --frame-stats "$work/stats.json" ${FLINDLE_BENCH_ARGS:-})
[ -n "$renderer" ] && args+=(--renderer "$renderer")

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" "${args[@]}" > "$work/out.log" 2>&1 &
pid=$!
# A program that ends before it is measured is reported with its status and its output.
ended_early() {
  local status=0
  wait "$pid" || status=$?
  echo "window_bench: the program ended early with status $status" >&2
  tail -20 "$work/out.log" >&2
  exit 1
}
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null; }
sleep "$settle"
t0=$(ticks) || ended_early
s0=$(date +%s.%N)
sleep "$measure"
t1=$(ticks) || ended_early
s1=$(date +%s.%N)
rss_kib=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
hwm_kib=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
threads=$(cat /proc/$pid/task/*/comm | sort | uniq -c | awk '{printf "%s%s x%s", (NR>1?", ":""), $2, $1}')
# With FLINDLE_BENCH_SMAPS=FILE, the mappings at the measured moment, for bench/smaps_summary.py.
[ -z "${FLINDLE_BENCH_SMAPS:-}" ] || cp "/proc/$pid/smaps" "$FLINDLE_BENCH_SMAPS"
wait "$pid"
hz=$(getconf CLK_TCK)
python3 - "$work/stats.json" "$t0" "$t1" "$s0" "$s1" "$hz" "$rss_kib" "$hwm_kib" "$threads" "$case_name" "$(cat /proc/loadavg)" "$settle" "$measure" <<'PY'
import json, sys, statistics
stats = json.load(open(sys.argv[1]))
t0, t1, s0, s1, hz = float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6])
intervals = stats["stepIntervalsUs"]
drawn = stats["pixelsDrawnByTurn"]
# The measured span: the turns whose end falls between settle and settle + measure seconds.
settle_us, measure_us = float(sys.argv[12]) * 1e6, float(sys.argv[13]) * 1e6
clock, span_pixels, span_turns, span_drawn = 0.0, 0, 0, 0
for interval, pixels in zip(intervals, drawn):
    clock += interval
    if settle_us <= clock < settle_us + measure_us:
        span_pixels += pixels
        span_turns += 1
        span_drawn += 1 if pixels > 0 else 0
iv = sorted(intervals[60:])  # after start-up
def pct(p): return iv[min(len(iv) - 1, int(p * len(iv)))] / 1000 if iv else 0
steps = max(1, stats["steps"])
print(json.dumps({
  "case": sys.argv[10], "renderer": stats["renderer"], "measured_from_s": float(sys.argv[12]),
  "cpu_percent_of_one_core": round(100 * (t1 - t0) / hz / (s1 - s0), 1),
  "rss_mib": round(int(sys.argv[7]) / 1024, 1), "peak_rss_mib": round(int(sys.argv[8]) / 1024, 1),
  "threads": sys.argv[9],
  "steps": stats["steps"], "presented": stats["presented"],
  "measured_turns": span_turns, "measured_turns_drawn": span_drawn,
  "pixels_drawn_per_turn_percent": round(100 * span_pixels / max(1, span_turns) / stats["screenPixels"], 2),
  "dropped_steps": stats["droppedSteps"], "late_steps": stats["lateSteps"],
  "step_interval_ms": {"median": round(pct(0.5), 2), "p1": round(pct(0.01), 2), "p99": round(pct(0.99), 2), "max": round(pct(1.0), 2)},
  "load": sys.argv[11]}))
PY
