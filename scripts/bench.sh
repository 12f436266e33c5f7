#!/usr/bin/env bash
# Builds the release and prints one table of the figures the game is held to:
#   - simulated seconds per CPU second over an hour of bot play, in each mode;
#   - peak memory after one and after sixty simulated minutes of bot play;
#   - the busiest frame's update (a showering knife-budget level under net and fire,
#     a bonus stage's juice), mean and worst;
#   - scene teardown at 1k, 4k and 16k nodes;
#   - the OpenGL ES 2 path on Mesa for the busiest play frame: the engine's CPU per
#     frame, and the software rasterizer's own time apart;
#   - with a display (or Xvfb), the windowed frame against a bare SDL2 loop.
# Benchmarks give figures, never pass or fail; run on a quiet machine for steady ones.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/ensure-packages.sh

for arg in "$@"; do
  echo "bench.sh: unknown option '$arg' (it takes none)" >&2
  exit 2
done

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
bin=build/release/desktop/zestora
benches=build/release/bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

rows=()
row() { rows+=("$(printf '%-58s %s' "$1" "$2")"); }

# One headless bot run from the main menu; prints "cpu_seconds peak_kb".
bot_run() {
  local mode=$1 seconds=$2 data="$scratch/data-$1-$2"
  mkdir -p "$data"
  /usr/bin/time -f '%U %S %M' -o "$scratch/time" \
    "$bin" --headless --bot --mode "$mode" --seconds "$seconds" --data-dir "$data" >/dev/null
  awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$scratch/time"
}

for mode in 1 2; do
  read -r cpu_hour peak_hour < <(bot_run "$mode" 3600)
  read -r _ peak_minute < <(bot_run "$mode" 60)
  row "bot play, mode $mode: simulated s per CPU s (one hour)" "$(awk -v c="$cpu_hour" 'BEGIN { printf "%.0f (%.3f CPU s)", 3600 / c, c }')"
  row "bot play, mode $mode: peak memory after 1 / 60 minutes" "$peak_minute KB / $peak_hour KB"
done

# Reads one column of a Google Benchmark CSV row: csv_field FILE NAME-PREFIX COLUMN.
csv_field() {
  awk -F, -v name="\"$2" -v column="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); index_of[h] = i } next }
    index($1, name) == 1 { print $(index_of[column]); exit }' "$1"
}

"$benches/bench_play_busiest_frame" --benchmark_format=csv >"$scratch/busiest.csv" 2>/dev/null
for case in BM_BusiestLevelFrame BM_BonusStageJuiceFrame; do
  mean=$(csv_field "$scratch/busiest.csv" "$case" cpu_time)
  worst=$(csv_field "$scratch/busiest.csv" "$case" worst_ms)
  row "busiest frame, ${case#BM_}: mean / worst update" "$(awk -v m="$mean" -v w="$worst" 'BEGIN { printf "%.3f ms / %.3f ms", m / 1000, w }')"
done

"$benches/bench_scene_teardown" --benchmark_filter='BM_SceneTeardown/(1024|4096|16384)$' \
  --benchmark_format=csv >"$scratch/teardown.csv" 2>/dev/null
for nodes in 1024 4096 16384; do
  ms=$(csv_field "$scratch/teardown.csv" "BM_SceneTeardown/$nodes\"" cpu_time)
  row "scene teardown, $nodes nodes" "$(awk -v m="$ms" 'BEGIN { printf "%.2f ms", m }')"
done

if [[ -x "$benches/bench_gles2_busiest_frame" ]]; then
  "$benches/bench_gles2_busiest_frame" --benchmark_format=csv >"$scratch/gles2.csv" 2>/dev/null || true
  engine=$(csv_field "$scratch/gles2.csv" BM_Gles2BusiestFrame cpu_time)
  raster=$(csv_field "$scratch/gles2.csv" BM_Gles2BusiestFrame raster_ms)
  if [[ -n "$engine" ]]; then
    row "GLES2 busiest frame on Mesa: engine CPU / rasterizer" "$(awk -v e="$engine" -v r="$raster" 'BEGIN { printf "%.2f ms / %.2f ms", e / 1000, r }')"
  else
    row "GLES2 busiest frame on Mesa: engine CPU / rasterizer" "no EGL display could be made"
  fi
fi

window=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  window=(xvfb-run -a -s '-screen 0 1024x768x24')
fi
if [[ -n "${DISPLAY:-}" || ${#window[@]} -gt 0 ]]; then
  "${window[@]}" "$benches/bench_desktop_loop" --benchmark_filter=BM_GameOverBareRatio \
    --benchmark_format=csv >"$scratch/window.csv" 2>/dev/null || true
  ratio=$(csv_field "$scratch/window.csv" BM_GameOverBareRatio ratio)
  game=$(csv_field "$scratch/window.csv" BM_GameOverBareRatio game_ms)
  bare=$(csv_field "$scratch/window.csv" BM_GameOverBareRatio bare_ms)
  if [[ -n "$ratio" ]]; then
    row "windowed frame against a bare SDL2 loop" "$(awk -v r="$ratio" -v g="$game" -v b="$bare" 'BEGIN { printf "%.2f times (%.3f ms / %.3f ms)", r, g, b }')"
  else
    row "windowed frame against a bare SDL2 loop" "no window could be opened"
  fi
else
  row "windowed frame against a bare SDL2 loop" "skipped: no display and no xvfb-run"
fi

printf '%-58s %s\n' "figure" "value"
printf '%s\n' "${rows[@]}"
