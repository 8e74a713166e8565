#!/bin/bash
# Measures the real windowed program with dummy audio, in a window on a private X display (Xvfb)
# where Xvfb and bench_window_damage (built beside the program, from Debian's libxdamage-dev) are
# there, else under SDL's offscreen video driver: CPU (share of one core, from /proc/PID/stat over
# 20 s), resident memory (VmRSS from /proc/PID/status), threads by name, the window's own counts
# (frames presented, pixels drawn and redrawn, intervals between logic steps) and, on the X
# display, the area the window updated (XDamage on the root window) and the X server's own CPU.
#
#   bench/window_bench.sh PROGRAM CASE [RENDERER]
#
# CASE: title (idle on the title), board (idle on a show-me board), play (a card tapped every
# 0.5 s on a board, for 60 s). RENDERER: an SDL render driver ("software", "opengl") or "default"
# (the program's own choice): prints one JSON object. Without RENDERER both the default and
# "software" run, one after the other, each printing its object, then a third line holds the
# budgets: the default renderer within 10 % of the software one for RSS and threads, and each
# run's updated area per second at most its redrawn area plus 10 %. The resources are taken from
# beside PROGRAM. FLINDLE_BENCH_VIDEO=offscreen forces the offscreen driver.
# FLINDLE_BENCH_LATER=SECONDS starts an idle case's measured span that much later: the background
# shapes' first drifts, faster than every later one, end within 48 s of the screen being built.
set -euo pipefail
program=$1
case_name=$2
size=${FLINDLE_BENCH_SCREEN:-1280x800}
damage_tool=$(dirname "$program")/bench/bench_window_damage
video=${FLINDLE_BENCH_VIDEO:-}
if [ -z "$video" ]; then
  if command -v Xvfb > /dev/null && [ -x "$damage_tool" ]; then video=x11; else video=offscreen; fi
fi
work=$(mktemp -d /tmp/flindle-window-bench-XXXXXX)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2> /dev/null || true; wait "$xvfb_pid" 2> /dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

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

# The X display: a server of its own, at the window's size, numbered by the server itself.
if [ "$video" = x11 ]; then
  mkfifo "$work/display-number"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$work/display-number" 2> "$work/xvfb.log" &
  xvfb_pid=$!
  read -r display_number < "$work/display-number" || { cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$display_number"
fi

ticks_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }

# One run with RENDERER ("default": none asked for); prints its JSON object.
measure_one() {
  local renderer=$1 run=$work/$1
  mkdir -p "$run/documents"
  # A launch that shows no upfront offer, so the title is idle.
  printf '%s' '{"enableSounds":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,"showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":false,"enableMusic":true}' \
    > "$run/documents/savedData.txt"
  local args=(--window "$size" --documents "$run/documents" --script "$work/script.txt"
              --quit-after-ms "$quit_ms" --frame-stats "$run/stats.json" ${FLINDLE_BENCH_ARGS:-})
  [ "$renderer" = default ] || args+=(--renderer "$renderer")

  SDL_VIDEODRIVER=$video SDL_AUDIODRIVER=dummy "$program" "${args[@]}" > "$run/out.log" 2>&1 &
  local pid=$!
  # A program that ends before it is measured is reported with its status and its output.
  ended_early() {
    local status=0
    wait "$pid" || status=$?
    echo "window_bench: the program ended early with status $status" >&2
    tail -20 "$run/out.log" >&2
    exit 1
  }
  sleep "$settle"
  local t0 t1 s0 s1 x0=0 x1=0 damage_pid=
  t0=$(ticks_of "$pid") || ended_early
  if [ -n "$xvfb_pid" ]; then
    x0=$(ticks_of "$xvfb_pid")
    "$damage_tool" "$measure" > "$run/damage.json" &
    damage_pid=$!
  fi
  s0=$(date +%s.%N)
  sleep "$measure"
  t1=$(ticks_of "$pid") || ended_early
  [ -z "$xvfb_pid" ] || x1=$(ticks_of "$xvfb_pid")
  s1=$(date +%s.%N)
  local rss_kib hwm_kib threads thread_count
  rss_kib=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  hwm_kib=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  threads=$(cat /proc/$pid/task/*/comm | sort | uniq -c | awk '{printf "%s%s x%s", (NR>1?", ":""), $2, $1}')
  thread_count=$(ls /proc/$pid/task | wc -l)
  # With FLINDLE_BENCH_SMAPS=FILE, the mappings at the measured moment, for bench/smaps_summary.py.
  [ -z "${FLINDLE_BENCH_SMAPS:-}" ] || cp "/proc/$pid/smaps" "$FLINDLE_BENCH_SMAPS"
  [ -z "$damage_pid" ] || wait "$damage_pid"
  wait "$pid"
  [ -s "$run/damage.json" ] || echo '{}' > "$run/damage.json"
  python3 - "$run/stats.json" "$t0" "$t1" "$s0" "$s1" "$(getconf CLK_TCK)" "$rss_kib" "$hwm_kib" "$threads" \
    "$case_name" "$(cat /proc/loadavg)" "$settle" "$measure" "$thread_count" "$video" "$x0" "$x1" "$run/damage.json" <<'PY'
import json, sys
stats = json.load(open(sys.argv[1]))
t0, t1, s0, s1, hz = float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6])
x0, x1 = float(sys.argv[16]), float(sys.argv[17])
damage = json.load(open(sys.argv[18]))
intervals = stats["stepIntervalsUs"]
drawn = stats["pixelsDrawnByTurn"]
redrawn = stats["pixelsRedrawnByTurn"]
# The measured span: the turns whose end falls between settle and settle + measure seconds.
settle_us, measure_us = float(sys.argv[12]) * 1e6, float(sys.argv[13]) * 1e6
clock, span_pixels, span_redrawn, span_turns, span_drawn = 0.0, 0, 0, 0, 0
for interval, pixels, area in zip(intervals, drawn, redrawn):
    clock += interval
    if settle_us <= clock < settle_us + measure_us:
        span_pixels += pixels
        span_redrawn += area
        span_turns += 1
        span_drawn += 1 if pixels > 0 else 0
iv = sorted(intervals[60:])  # after start-up
def pct(p): return iv[min(len(iv) - 1, int(p * len(iv)))] / 1000 if iv else 0
screen = stats["screenPixels"]
result = {
  "case": sys.argv[10], "renderer": stats["renderer"], "video": sys.argv[15], "measured_from_s": float(sys.argv[12]),
  "cpu_percent_of_one_core": round(100 * (t1 - t0) / hz / (s1 - s0), 1),
  "rss_mib": round(int(sys.argv[7]) / 1024, 1), "peak_rss_mib": round(int(sys.argv[8]) / 1024, 1),
  "thread_count": int(sys.argv[14]), "threads": sys.argv[9],
  "steps": stats["steps"], "presented": stats["presented"],
  "measured_turns": span_turns, "measured_turns_drawn": span_drawn,
  "pixels_drawn_per_turn_percent": round(100 * span_pixels / max(1, span_turns) / screen, 2),
  "redrawn_screens_per_s": round(span_redrawn / screen / (measure_us / 1e6), 3),
  "dropped_steps": stats["droppedSteps"], "late_steps": stats["lateSteps"],
  "step_interval_ms": {"median": round(pct(0.5), 2), "p1": round(pct(0.01), 2), "p99": round(pct(0.99), 2), "max": round(pct(1.0), 2)},
  "load": sys.argv[11]}
if damage:
    result["display_server_cpu_percent_of_one_core"] = round(100 * (x1 - x0) / hz / (s1 - s0), 1)
    result["window_updates_per_s"] = round(damage["updates"] / damage["seconds"], 1)
    result["updated_rects_per_s"] = round(damage["rects"] / damage["seconds"], 1)
    result["updated_screens_per_s"] = round(damage["area"] / damage["screen_pixels"] / damage["seconds"], 3)
print(json.dumps(result))
PY
}

if [ $# -ge 3 ]; then
  measure_one "$3"
  exit 0
fi
measure_one default | tee "$work/default.json"
measure_one software | tee "$work/software.json"
python3 - "$work/default.json" "$work/software.json" <<'PY'
import json, sys
default, software = (json.load(open(path)) for path in sys.argv[1:3])
def within(a, b): return a <= b * 1.1
budgets = {
  "rss_default_within_10_percent_of_software": within(default["rss_mib"], software["rss_mib"]),
  "threads_default_within_10_percent_of_software": within(default["thread_count"], software["thread_count"]),
}
for name, run in (("default", default), ("software", software)):
    if "updated_screens_per_s" in run:
        budgets[f"updated_area_at_most_redrawn_plus_10_percent_{name}"] = within(
            run["updated_screens_per_s"], run["redrawn_screens_per_s"])
print(json.dumps({"budgets": budgets}))
PY
