#!/bin/bash
# Runs every benchmark that has a figure in bench/README.md's table and keeps its JSON, then
# remakes the table from it.
#
#   bench/run_figures.sh BUILD_DIR RESULTS_DIR [--write]
#
# BUILD_DIR is a Release build with the benchmarks (the default when libbenchmark-dev is installed).
# The window cases take about three minutes; the browser's transfer is read when
# build-web/site exists, and with FLINDLE_BENCH_WEB_BASE=SITE (another build's site, say the
# commit before a change) the phone's idle drawing against it is measured too (about four
# minutes). --write puts the table into bench/README.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
results=$2
mkdir -p "$results"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
printf '{"build_type": "%s", "load": "%s"}\n' "$build_type" "$(cut -d' ' -f1-3 /proc/loadavg)" \
  > "$results/context.json"
for executable in bench_engine_step bench_frame_allocations bench_software_render bench_startup bench_game bench_audio; do
  "$build/bench/$executable" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$executable.json" --benchmark_out_format=json >/dev/null
done
for case_name in title board play; do
  "$root/bench/window_bench.sh" "$build/flindle" "$case_name" default > "$results/window_$case_name.json"
done
if [ -d "$root/build-web/site" ]; then
  python3 "$root/bench/web_transfer.py" "$root/build-web/site" --json "$results/web_transfer.json" >/dev/null || true
fi
if [ -n "${FLINDLE_BENCH_WEB_BASE:-}" ] && [ -d "$root/build-web/site" ]; then
  node "$root/bench/web_bench.mjs" --base "$FLINDLE_BENCH_WEB_BASE" --phone-only --json "$results/web_idle.json" \
    > "$results/web_idle.txt"
fi
if [ "${3:-}" = --write ]; then
  python3 "$root/bench/figures_table.py" "$results" --write "$root/bench/README.md"
else
  python3 "$root/bench/figures_table.py" "$results"
fi
