#!/usr/bin/env bash
# Builds the release and prints one table of the figures the game is held to, each
# as min / median / max over repetitions (the cases interleaved, so that a busy
# moment of the machine spreads over all of them), beside its target and the ratio
# of the median to that target:
#   - simulated seconds per CPU second: an hour of bot play in each mode, bonus
#     stages 1001 and 1005 alone (15 s each, replayed), and the hours again with
#     --draw-every-frame;
#   - the busiest frame's update (a showering knife-budget level under net and fire,
#     a bonus stage's juice): the mean and the 99th percentile frame;
#   - the engine frame (1,000 nodes, 500 sequences): mean and 99th percentile;
#   - content load with pixel decoding, and decoded ahead on two cores;
#   - with a display (or Xvfb), the windowed frame against a bare SDL2 loop;
#   - figures without a target: peak memory over a minute and an hour of bot play,
#     scene teardown at 1k, 4k and 16k nodes.
# Benchmarks give figures, never pass or fail; run on a quiet machine for steady ones.
#
# With --old, the same figures are taken of an older build in the same run, each of
# its runs beside the new one's (so the machine's load falls on both alike), and the
# table gives the old median and the new one's gain over it: --old names that build's
# zestora, --old-benches its folder of benchmark programs (those left out, its
# benchmark rows are). To make an older build's benchmarks, unpack its commit with
# `git archive COMMIT | tar -x -C DIR` and build the release preset there.
#
#   scripts/bench.sh [--reps N] [--old ZESTORA] [--old-benches DIR]
#     (N repetitions, at least 3; default 3)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

reps=3
old_bin=""
old_benches=""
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
    --old)
      if [[ $# -lt 2 || ! -x $2 ]]; then
        echo "bench.sh: --old needs an older build's zestora program" >&2
        exit 2
      fi
      old_bin=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
      shift 2
      ;;
    --old-benches)
      if [[ $# -lt 2 || ! -d $2 ]]; then
        echo "bench.sh: --old-benches needs the folder of an older build's benchmarks" >&2
        exit 2
      fi
      old_benches=$(cd "$2" && pwd)
      shift 2
      ;;
    *)
      echo "bench.sh: unknown option '$1' (it takes --reps N, --old ZESTORA, --old-benches DIR)" >&2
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

# One headless run of the program $run_bin, timed; prints "cpu_seconds peak_kb". The
# arguments are zestora's. The child's resource usage is read to the microsecond:
# /usr/bin/time rounds CPU time to 10 ms, a third of a bonus stage's replay.
run_bin=$bin
timed_run() {
  python3 - "$run_bin" --headless "$@" <<'PY'
import resource, subprocess, sys
def cpu():  # children's CPU so far; a launcher may have run some before this process
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime
before = cpu()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(f"{cpu() - before:.6f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
PY
}

# The builds measured: the new one, and the old one under keys prefixed "old_".
builds=(new)
[[ -n $old_bin ]] && builds+=(old)
# use_build NAME: points $run_bin, $bench_dir and $prefix at that build (bench_dir
# empty when the build's benchmarks are not at hand).
use_build() {
  if [[ $1 == old ]]; then
    run_bin=$old_bin bench_dir=$old_benches prefix=old_
  else
    run_bin=$bin bench_dir=$benches prefix=
  fi
}

# An hour of bot play from the main menu: notes simulated s per CPU s under KEY.
bot_hour() {
  local key=$1 mode=$2 data="$scratch/data-$prefix$1-$3"
  shift 3
  mkdir -p "$data"
  read -r cpu peak < <(timed_run --bot --mode "$mode" --seconds 3600 --data-dir "$data" "$@")
  note "$prefix$key" "$(awk -v c="$cpu" 'BEGIN { printf "%.0f", 3600 / c }')"
  echo "$peak"
}

# Reads one column of a Google Benchmark CSV row: csv_field FILE NAME-PREFIX COLUMN.
csv_field() {
  awk -F, -v name="\"$2" -v column="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); index_of[h] = i } next }
    index($1, name) == 1 { print $(index_of[column]); exit }' "$1"
}

# A bonus stage alone: each level played by the bot for its 15 s, recorded once with
# the new build, then replayed headless by each build. Its start-up (loading the
# content, one frame of the same level) is timed apart and taken off: it is most of
# a replay's CPU time and is not simulation.
bonus_levels=(1001 1005)
bonus_seconds=15
for level in "${bonus_levels[@]}"; do
  mkdir -p "$scratch/data-bonus$level"
  "$bin" --headless --bot --play --mode 2 --level "$level" --seconds "$bonus_seconds" \
    --data-dir "$scratch/data-bonus$level" --record "$scratch/bonus$level.rec" >/dev/null
done

for ((rep = 1; rep <= reps; rep++)); do
  for build in "${builds[@]}"; do
    use_build "$build"
    for mode in 1 2; do
      peak=$(bot_hour "hour$mode" "$mode" "$rep")
      [[ $rep -eq 1 ]] && note "${prefix}peak_hour$mode" "$peak"
      bot_hour "hour_drawn$mode" "$mode" "$rep" --draw-every-frame >/dev/null
    done
    for level in "${bonus_levels[@]}"; do
      read -r cpu _ < <(timed_run --replay "$scratch/bonus$level.rec")
      read -r start _ < <(timed_run --play --mode 2 --level "$level" --seconds 0.016 \
        --data-dir "$scratch/data-bonus$level")
      note "${prefix}bonus$level" "$(awk -v c="$cpu" -v b="$start" -v s="$bonus_seconds" 'BEGIN { printf "%.0f", s / (c - b) }')"
      note "${prefix}bonus_whole$level" "$(awk -v c="$cpu" -v s="$bonus_seconds" 'BEGIN { printf "%.0f", s / c }')"
    done

    [[ -n $bench_dir ]] || continue
    "$bench_dir/bench_play_busiest_frame" --benchmark_format=csv >"$scratch/busiest.csv" 2>/dev/null
    for case in BM_BusiestLevelFrame BM_BonusStageJuiceFrame; do
      note "$prefix${case}_mean" "$(csv_field "$scratch/busiest.csv" "$case" cpu_time)"
      note "$prefix${case}_p99" "$(awk -v m="$(csv_field "$scratch/busiest.csv" "$case" p99_ms)" 'BEGIN { print m * 1000 }')"
    done

    "$bench_dir/bench_engine_frame" --benchmark_filter=BM_EngineFrameUpdate --benchmark_format=csv \
      >"$scratch/engine.csv" 2>/dev/null
    note "${prefix}engine_mean" "$(csv_field "$scratch/engine.csv" BM_EngineFrameUpdate cpu_time)"
    note "${prefix}engine_p99" "$(csv_field "$scratch/engine.csv" BM_EngineFrameUpdate p99_us)"

    "$bench_dir/bench_content_load" --benchmark_filter='BM_LoadContent/kind:0/pixels:1' --benchmark_format=csv \
      >"$scratch/content.csv" 2>/dev/null
    note "${prefix}content" "$(csv_field "$scratch/content.csv" 'BM_LoadContent/kind:0/pixels:1' cpu_time)"
    # The same, decoded ahead on worker threads as the desktop does after its first
    # frame: on two cores, as a phone or a small laptop has (taskset keeps the run to
    # two of this machine's).
    ahead=("$bench_dir/bench_content_load")
    if command -v taskset >/dev/null && [[ $(nproc) -ge 2 ]]; then
      ahead=(taskset -c 0,1 "${ahead[@]}")
    fi
    "${ahead[@]}" --benchmark_filter='BM_LoadContent/kind:0/pixels:2' --benchmark_format=csv \
      >"$scratch/content2.csv" 2>/dev/null
    note "${prefix}content_ahead" "$(csv_field "$scratch/content2.csv" 'BM_LoadContent/kind:0/pixels:2' real_time)"

    # The phone's renderer on Mesa: the engine's CPU per frame, and the rasterizer apart.
    if [[ -x "$bench_dir/bench_gles2_busiest_frame" ]]; then
      "$bench_dir/bench_gles2_busiest_frame" --benchmark_format=csv >"$scratch/gles2.csv" 2>/dev/null || true
      engine=$(csv_field "$scratch/gles2.csv" BM_Gles2BusiestFrame cpu_time)
      if [[ -n "$engine" ]]; then
        note "${prefix}gles2_engine" "$(awk -v e="$engine" 'BEGIN { print e / 1000 }')"
        note "${prefix}gles2_raster" "$(csv_field "$scratch/gles2.csv" BM_Gles2BusiestFrame raster_ms)"
      fi
    fi
  done
done
use_build new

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
# target and the median's ratio to it; DIRECTION "up" when more is better. With an old build measured, its median
# and the new one's gain over it ("2.00" for twice as good) follow.
figure() {
  local label=$1 key=$2 unit=$3 format=$4 target=$5 direction=$6
  local values old
  values=$(stats "$key")
  if [[ -z "$values" ]]; then
    printf '%-46s %s\n' "$label" "not measured"
    return
  fi
  read -r lo mid hi <<<"$values"
  old=$(stats "old_$key" | cut -d' ' -f2)
  awk -v l="$label" -v lo="$lo" -v mid="$mid" -v hi="$hi" -v u="$unit" -v f="$format" -v t="$target" \
    -v d="$direction" -v old="$old" '
    BEGIN {
      range = sprintf(f " / " f " / " f " %s", lo, mid, hi, u)
      meets = (d == "up") ? (mid >= t) : (mid <= t)
      line = sprintf("%-46s %-34s %s " f " %-5s %5.2f  %-7s", l, range, (d == "up" ? ">=" : "<="), t, u, mid / t, meets ? "meets" : "misses")
      if (old != "") {
        gain = (d == "up") ? mid / old : old / mid
        line = line sprintf("  old " f " %s, %.2fx", old, u, gain)
      }
      print line
    }'
}

# plain LABEL KEY UNIT FORMAT: a row without a target.
plain() {
  local values
  values=$(stats "$2")
  if [[ -z "$values" ]]; then
    printf '%-46s %s\n' "$1" "not measured"
    return
  fi
  read -r lo mid hi <<<"$values"
  awk -v l="$1" -v lo="$lo" -v mid="$mid" -v hi="$hi" -v u="$3" -v f="$4" \
    'BEGIN { printf "%-46s " f " / " f " / " f " %s\n", l, lo, mid, hi, u }'
}

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo); $reps repetitions"
[[ -n $old_bin ]] && echo "old build: $old_bin${old_benches:+, benchmarks in $old_benches}"
printf '%-46s %-34s %-17s %-6s\n' "figure" "min / median / max" "target" "ratio to target"
figure "bot hour, mode 1 (sim s per CPU s)" hour1 "x" "%.0f" 25000 up
figure "bot hour, mode 2 (sim s per CPU s)" hour2 "x" "%.0f" 25000 up
for level in "${bonus_levels[@]}"; do
  figure "bonus stage $level, ${bonus_seconds} s, start-up aside" "bonus$level" "x" "%.0f" 6000 up
done
for level in "${bonus_levels[@]}"; do
  figure "bonus stage $level, start-up included" "bonus_whole$level" "x" "%.0f" 2000 up
done
figure "bot hour, mode 1, --draw-every-frame" hour_drawn1 "x" "%.0f" 6000 up
figure "bot hour, mode 2, --draw-every-frame" hour_drawn2 "x" "%.0f" 6000 up
figure "busiest level frame's update, mean" BM_BusiestLevelFrame_mean "us" "%.1f" 10 down
figure "busiest level frame's update, p99" BM_BusiestLevelFrame_p99 "us" "%.1f" 20 down
figure "bonus-stage juice frame's update, mean" BM_BonusStageJuiceFrame_mean "us" "%.1f" 20 down
figure "bonus-stage juice frame's update, p99" BM_BonusStageJuiceFrame_p99 "us" "%.1f" 60 down
figure "engine frame (1k nodes, 500 seq), mean" engine_mean "us" "%.1f" 15 down
plain "engine frame (1k nodes, 500 seq), p99" engine_p99 "us" "%.1f"
plain "content load, every image decoded on demand" content "ms" "%.1f"
figure "content decoded ahead, two cores" content_ahead "ms" "%.1f" 25 down
figure "headless start-up CPU / empty C++ program" startup "x" "%.2f" 3 down
if [[ -n "$(stats window)" ]]; then
  figure "windowed frame / bare SDL2 loop" window "x" "%.3f" 1.02 down
else
  printf '%-46s %s\n' "windowed frame / bare SDL2 loop" "$window_note"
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

