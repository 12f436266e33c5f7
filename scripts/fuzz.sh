#!/usr/bin/env bash
# Builds every fuzz target (clang and libFuzzer, with the address and undefined-
# behaviour sanitizers) and runs each for SECONDS, then prints one line per target,
# "NAME: N executions, C crashes", and a last line with the totals. Exit status 1
# when any target crashed, hung (a single input over 10 s) or ran out of memory.
#
# Seeds: fuzz/corpus/NAME (small files of the game's own kinds) and the real content
# each reader reads (the hand-written data, the generated art, fonts, atlases and
# descriptions). What the fuzzer finds grows build/fuzz/corpus/NAME, which later runs
# start from; crashes, hangs and memory blow-ups are kept as build/fuzz/findings/NAME-*.
#
# Environment: ZESTORA_FUZZ_DIR (build folder, default build/fuzz), ZESTORA_FUZZ_JOBS
# (targets run at once, default 2), ZESTORA_FUZZ_TARGETS (names to run, default all).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

usage() { echo "usage: scripts/fuzz.sh SECONDS" >&2; exit 2; }
(($# == 1)) || usage
[[ "$1" =~ ^[0-9]+$ ]] && (($1 > 0)) || { echo "fuzz.sh: SECONDS must be a whole number above 0, not '$1'" >&2; exit 2; }
seconds=$1

bash scripts/ensure-packages.sh
bash scripts/ensure-packages.sh scripts/fuzz-packages.txt

dir=${ZESTORA_FUZZ_DIR:-$top/build/fuzz}
jobs=${ZESTORA_FUZZ_JOBS:-2}
CC=clang CXX=clang++ cmake -S . -B "$dir" -DZESTORA_FUZZ=ON -DZESTORA_DESKTOP=OFF -DZESTORA_TESTS=OFF \
  -DZESTORA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)" >/dev/null

all=$(cd fuzz && ls ./*.fuzz.cpp | sed 's|^\./||; s|\.fuzz\.cpp$||')
targets=${ZESTORA_FUZZ_TARGETS:-$all}
content=$dir/content

# The real files each reader reads.
content_seeds() {
  case "$1" in
    plist | particle) find "$content" assets -name '*.plist' ;;
    atlas) grep -l '<key>frames</key>' "$content"/*.plist ;;
    fnt) find "$content" -name '*.fnt' ;;
    armature) find "$content" -name '*.ExportJson' ;;
    png) find "$content" -name '*.png' | sort | head -n 40 ;;
    catalogue) echo assets/FruitsData.xml ;;
    formation) echo assets/ClearAllList.plist ;;
  esac
}

run_target() {
  local name=$1 corpus=$dir/corpus/$1 findings=$dir/findings
  mkdir -p "$corpus" "$findings"
  [[ -d fuzz/corpus/$name ]] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  content_seeds "$name" | while read -r f; do cp -n "$f" "$corpus/seed-$(basename "$f")"; done
  local log=$dir/logs/$name.log
  mkdir -p "$dir/logs"
  local before
  before=$(find "$findings" -name "$name-*" | wc -l)
  local rc=0
  (cd "$dir" && "$dir/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" >"$log" 2>&1) || rc=$?
  local runs found
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
  found=$(($(find "$findings" -name "$name-*" | wc -l) - before))
  # A target that died without leaving an input behind (at start-up, say) still failed.
  if ((rc != 0 && found == 0)); then
    found=1
    echo "$name: exit status $rc without a finding; see $log" >&2
  fi
  echo "$name ${runs:-0} $found" >"$dir/logs/$name.result"
}
export -f run_target content_seeds
export dir seconds content

printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target {}'

total_runs=0 total_found=0
for name in $targets; do
  read -r _ runs found <"$dir/logs/$name.result"
  echo "$name: $runs executions, $found crashes"
  total_runs=$((total_runs + runs))
  total_found=$((total_found + found))
done
echo "total: $total_runs executions, $total_found crashes (crashes, hangs and memory blow-ups are in $dir/findings)"
((total_found == 0))
