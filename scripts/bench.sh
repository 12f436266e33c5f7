#!/usr/bin/env bash
# Builds the release and prints one table of the figures the game is held to, each
# as min / median / max over repetitions (the cases interleaved, so that a busy
# moment of the machine spreads over all of them), beside its target and the ratio
# of the median to that target:
#   - simulated seconds per CPU second: an hour of bot play in each mode, a replay of
#     a bonus stage, and the hours again with --draw-every-frame;
#   - the busiest frame's update (a showering knife-budget level under net and fire,
#     a bonus stage's juice): the mean and the 99th percentile frame;
#   - the engine frame (1,000 nodes, 500 sequences): mean and 99th percentile;
#   - content load with pixel decoding;
#   - with a display (or Xvfb), the windowed frame against a bare SDL2 loop;
#   - figures without a target: peak memory over a minute and an hour of bot play,
#     scene teardown at 1k, 4k and 16k nodes.
# Benchmarks give figures, never pass or fail; run on a quiet machine for steady ones.
#
#   scripts/bench.sh [--reps N]     (N repetitions, at least 3; default 3)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

reps=3
while [[ $# -gt 0 ]]; do
  case $1 in
    --reps)
      if [[ $# -lt 2 || ! $2 =~ ^[0-9]+$ || $2 -lt 3 ]]; then
        echo "bench.sh: --reps needs a whole number of at least 3" >&2
        exit 2
      fi
      reps=$2
      shift 2
      ;;
    *)
      echo "bench.sh: unknown option '$1' (it takes --reps N)" >&2
      exit 2
      ;;
  esac
done

bash scripts/ensure-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
bin=build/release/desktop/zestora
benches=build/release/bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every measured value goes to $scratch/values as "key value", one line each; the
# table is made from them at the end.
note() { echo "$1 $2" >>"$scratch/values"; }

# One headless run, timed; prints "cpu_seconds peak_kb". The arguments are zestora's.
# The child's resource usage is read to the microsecond: /usr/bin/time rounds CPU time
# to 10 ms, a third of a bonus stage's replay.
timed_run() {
  python3 - "$bin" --headless "$@" <<'PY'
import resource, subprocess, sys
def cpu():  # children's CPU so far; a launcher may have run some before this process
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime
before = cpu()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(f"{cpu() - before:.6f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
PY
}

# An hour of bot play from the main menu: notes simulated s per CPU s under KEY.
bot_hour() {
  local key=$1 mode=$2 data="$scratch/data-$1-$3"
  shift 3
  mkdir -p "$data"
  read -r cpu peak < <(timed_run --bot --mode "$mode" --seconds 3600 --data-dir "$data" "$@")
  note "$key" "$(awk -v c="$cpu" 'BEGIN { printf "%.0f", 3600 / c }')"
  echo "$peak"
}

# Reads one column of a Google Benchmark CSV row: csv_field FILE NAME-PREFIX COLUMN.
csv_field() {
  awk -F, -v name="\"$2" -v column="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); index_of[h] = i } next }
    index($1, name) == 1 { print $(index_of[column]); exit }' "$1"
}

# The bonus stage replayed: recorded once, with the bot, then replayed headless.
bonus_seconds=20
bonus="$scratch/bonus.rec"
mkdir -p "$scratch/data-bonus"
"$bin" --headless --bot --play --mode 2 --level 1000 --seconds "$bonus_seconds" \
  --data-dir "$scratch/data-bonus" --record "$bonus" >/dev/null

for ((rep = 1; rep <= reps; rep++)); do
  for mode in 1 2; do
    peak=$(bot_hour "hour$mode" "$mode" "$rep")
    [[ $rep -eq 1 ]] && note "peak_hour$mode" "$peak"
    bot_hour "hour_drawn$mode" "$mode" "$rep" --draw-every-frame >/dev/null
  done
  # The start-up (loading the content, one frame of the same scene) is left out: it
  # is most of a 20 s replay's CPU time and is not simulation.
  read -r cpu _ < <(timed_run --replay "$bonus")
  read -r start _ < <(timed_run --play --mode 2 --level 1000 --seconds 0.016 --data-dir "$scratch/data-bonus")
  note bonus "$(awk -v c="$cpu" -v b="$start" -v s="$bonus_seconds" 'BEGIN { printf "%.0f", s / (c - b) }')"
  note bonus_whole "$(awk -v c="$cpu" -v s="$bonus_seconds" 'BEGIN { printf "%.0f", s / c }')"

  "$benches/bench_play_busiest_frame" --benchmark_format=csv >"$scratch/busiest.csv" 2>/dev/null
  for case in BM_BusiestLevelFrame BM_BonusStageJuiceFrame; do
    note "${case}_mean" "$(csv_field "$scratch/busiest.csv" "$case" cpu_time)"
    note "${case}_p99" "$(awk -v m="$(csv_field "$scratch/busiest.csv" "$case" p99_ms)" 'BEGIN { print m * 1000 }')"
  done

  "$benches/bench_engine_frame" --benchmark_filter=BM_EngineFrameUpdate --benchmark_format=csv \
    >"$scratch/engine.csv" 2>/dev/null
  note engine_mean "$(csv_field "$scratch/engine.csv" BM_EngineFrameUpdate cpu_time)"
  note engine_p99 "$(csv_field "$scratch/engine.csv" BM_EngineFrameUpdate p99_us)"

  "$benches/bench_content_load" --benchmark_filter='BM_LoadContent/kind:0/pixels:1' --benchmark_format=csv \
    >"$scratch/content.csv" 2>/dev/null
  note content "$(csv_field "$scratch/content.csv" 'BM_LoadContent/kind:0/pixels:1' cpu_time)"
  # The same, decoded ahead on worker threads as the desktop does after its first frame.
  "$benches/bench_content_load" --benchmark_filter='BM_LoadContent/kind:0/pixels:2' --benchmark_format=csv \
    >"$scratch/content2.csv" 2>/dev/null
  note content_ahead "$(csv_field "$scratch/content2.csv" 'BM_LoadContent/kind:0/pixels:2' real_time)"

  # The phone's renderer on Mesa: the engine's CPU per frame, and the rasterizer apart.
  if [[ -x "$benches/bench_gles2_busiest_frame" ]]; then
    "$benches/bench_gles2_busiest_frame" --benchmark_format=csv >"$scratch/gles2.csv" 2>/dev/null || true
    engine=$(csv_field "$scratch/gles2.csv" BM_Gles2BusiestFrame cpu_time)
    if [[ -n "$engine" ]]; then
      note gles2_engine "$(awk -v e="$engine" 'BEGIN { print e / 1000 }')"
      note gles2_raster "$(csv_field "$scratch/gles2.csv" BM_Gles2BusiestFrame raster_ms)"
    fi
  fi
done

# The headless start-up's CPU beside an empty C++ program's, both measured in the one run.
for ((rep = 1; rep <= reps; rep++)); do
  "$benches/bench_desktop_headless_startup" --benchmark_format=csv >"$scratch/startup.csv" 2>/dev/null || true
  ratio=$(csv_field "$scratch/startup.csv" BM_HeadlessStartupBesideEmptyProgram ratio)
  [[ -n "$ratio" ]] && note startup "$ratio"
done

for mode in 1 2; do
  mkdir -p "$scratch/data-minute$mode"
  read -r _ peak < <(timed_run --bot --mode "$mode" --seconds 60 --data-dir "$scratch/data-minute$mode")
  note "peak_minute$mode" "$peak"
done

"$benches/bench_scene_teardown" --benchmark_filter='BM_SceneTeardown/(1024|4096|16384)$' \
  --benchmark_format=csv >"$scratch/teardown.csv" 2>/dev/null
for nodes in 1024 4096 16384; do
  note "teardown$nodes" "$(csv_field "$scratch/teardown.csv" "BM_SceneTeardown/$nodes\"" cpu_time)"
done

window=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  window=(xvfb-run -a -s '-screen 0 1024x768x24')
fi
window_note="skipped: no display and no xvfb-run"
if [[ -n "${DISPLAY:-}" || ${#window[@]} -gt 0 ]]; then
  window_note="no window could be opened"
  for ((rep = 1; rep <= reps; rep++)); do
    # The windowed start-up (process start to the first presented frame) beside a
    # bare SDL2 program's belongs here too, as a row without a target; it is left out
    # until its bench opens the display once per run: repeated in one process under
    # Xvfb, its display connection has been seen to hang.
    "${window[@]}" "$benches/bench_desktop_loop" --benchmark_filter=BM_GameOverBareRatio \
      --benchmark_format=csv >"$scratch/window.csv" 2>/dev/null || true
    ratio=$(csv_field "$scratch/window.csv" BM_GameOverBareRatio ratio)
    [[ -n "$ratio" ]] && note window "$ratio"
  done
fi

# --- The table ---------------------------------------------------------------------
# stats KEY: "min median max" of the values noted under KEY (nothing when none).
stats() {
  awk -v key="$1" '$1 == key { v[n++] = $2 }
    END {
      if (n == 0) exit
      for (i = 1; i < n; i++) for (j = i; j > 0 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      median = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
      print v[0], median, v[n - 1]
    }' "$scratch/values"
}

# figure LABEL KEY UNIT FORMAT TARGET DIRECTION: a row with min / median / max, the
# target and the median's ratio to it; DIRECTION "up" when more is better.
figure() {
  local label=$1 key=$2 unit=$3 format=$4 target=$5 direction=$6
  local values
  values=$(stats "$key")
  if [[ -z "$values" ]]; then
    printf '%-44s %s\n' "$label" "not measured"
    return
  fi
  read -r lo mid hi <<<"$values"
  awk -v l="$label" -v lo="$lo" -v mid="$mid" -v hi="$hi" -v u="$unit" -v f="$format" -v t="$target" -v d="$direction" '
    BEGIN {
      range = sprintf(f " / " f " / " f " %s", lo, mid, hi, u)
      meets = (d == "up") ? (mid >= t) : (mid <= t)
      printf "%-44s %-34s %s " f " %s   %.2f   %s\n", l, range, (d == "up" ? ">=" : "<="), t, u, mid / t, meets ? "meets" : "misses"
    }'
}

# plain LABEL KEY UNIT FORMAT: a row without a target.
plain() {
  local values
  values=$(stats "$2")
  if [[ -z "$values" ]]; then
    printf '%-44s %s\n' "$1" "not measured"
    return
  fi
  read -r lo mid hi <<<"$values"
  awk -v l="$1" -v lo="$lo" -v mid="$mid" -v hi="$hi" -v u="$3" -v f="$4" \
    'BEGIN { printf "%-44s " f " / " f " / " f " %s\n", l, lo, mid, hi, u }'
}

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo); $reps repetitions"
printf '%-44s %-34s %-22s %-6s %s\n' "figure" "min / median / max" "target" "ratio" ""
figure "bot hour, mode 1 (sim s per CPU s)" hour1 "x" "%.0f" 10000 up
figure "bot hour, mode 2 (sim s per CPU s)" hour2 "x" "%.0f" 10000 up
figure "bonus stage replay, start-up aside" bonus "x" "%.0f" 5000 up
plain "bonus stage replay, start-up included" bonus_whole "x" "%.0f"
figure "bot hour, mode 1, --draw-every-frame" hour_drawn1 "x" "%.0f" 5000 up
figure "bot hour, mode 2, --draw-every-frame" hour_drawn2 "x" "%.0f" 5000 up
figure "busiest level frame's update, mean" BM_BusiestLevelFrame_mean "us" "%.1f" 15 down
figure "busiest level frame's update, p99" BM_BusiestLevelFrame_p99 "us" "%.1f" 40 down
figure "bonus-stage juice frame's update, mean" BM_BonusStageJuiceFrame_mean "us" "%.1f" 20 down
figure "bonus-stage juice frame's update, p99" BM_BonusStageJuiceFrame_p99 "us" "%.1f" 60 down
figure "engine frame (1k nodes, 500 seq), mean" engine_mean "us" "%.1f" 20 down
plain "engine frame (1k nodes, 500 seq), p99" engine_p99 "us" "%.1f"
plain "content load, every image decoded on demand" content "ms" "%.1f"
figure "content load with pixel decoding (ahead)" content_ahead "ms" "%.1f" 25 down
figure "headless start-up CPU / empty C++ program" startup "x" "%.2f" 3 down
if [[ -n "$(stats window)" ]]; then
  figure "windowed frame / bare SDL2 loop" window "x" "%.3f" 1.02 down
else
  printf '%-44s %s\n' "windowed frame / bare SDL2 loop" "$window_note"
fi
echo
echo "without a target:"
for mode in 1 2; do
  printf '%-44s %s KB / %s KB\n' "peak memory, mode $mode, 1 / 60 minutes" \
    "$(stats "peak_minute$mode" | cut -d' ' -f1)" "$(stats "peak_hour$mode" | cut -d' ' -f1)"
done
for nodes in 1024 4096 16384; do
  plain "scene teardown, $nodes nodes" "teardown$nodes" "ms" "%.2f"
done
plain "GLES2 busiest frame on Mesa, engine CPU" gles2_engine "ms" "%.2f"
plain "GLES2 busiest frame on Mesa, rasterizer" gles2_raster "ms" "%.1f"

