#!/usr/bin/env bash
# Builds every fuzz target (clang and libFuzzer, with the address and undefined-
# behaviour sanitizers) and runs each for SECONDS, then prints one line per target,
# "NAME: N executions, C crashes", and a last line with the totals. Exit status 1
# when any target crashed, hung (a single input over 10 s), ran out of memory or
# logged a sanitizer's "runtime error" line. Before the campaign the script checks that
# it sees a planted fault (fuzz/checks/) both ways one can show, or it stops.
#
# Each target's inputs go up to a length that reaches the limits its reader guards
# (nesting depths, page counts, image sides): max_len below.
#
# Seeds: fuzz/corpus/NAME (small files of the game's own kinds) and the real content
# each reader reads (the hand-written data, the generated art, fonts, atlases and
# descriptions). What the fuzzer finds grows build/fuzz/corpus/NAME, which later runs
# start from; crashes, hangs and memory blow-ups are kept as build/fuzz/findings/NAME-*.
#
# Environment: ZESTORA_FUZZ_DIR (build folder, default build/fuzz), ZESTORA_FUZZ_JOBS
# (targets run at once, default 2), ZESTORA_FUZZ_TARGETS (names to run, default all),
# ZESTORA_FUZZ_RUNS (a target also stops after this many executions, summed over its
# copies), ZESTORA_FUZZ_COPIES (runs of each target side by side, default 1),
# ZESTORA_FUZZ_BUILD_JOBS (compile jobs, default every core).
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
cmake --build "$dir" -j "${ZESTORA_FUZZ_BUILD_JOBS:-$(nproc)}" >/dev/null

# The targets' scratch files live in one folder of this run's, gone however it ends;
# only what a stopped run of the phone target left there (the inputs its finding may
# need, see fuzz/phone.fuzz.cpp) goes to the findings first.
scratch=$(mktemp -d "$( [[ -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/zestora-fuzz-XXXXXX")
trap 'mkdir -p "$dir/findings" && find "$scratch" -maxdepth 1 -name "phone-life-*" -exec mv -t "$dir/findings" {} + 2>/dev/null; rm -rf "$scratch"' EXIT
runs_limit=${ZESTORA_FUZZ_RUNS:-}
[[ -z "$runs_limit" || "$runs_limit" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: ZESTORA_FUZZ_RUNS must be a whole number, not '$runs_limit'" >&2; exit 2; }
copies=${ZESTORA_FUZZ_COPIES:-1}
[[ "$copies" =~ ^[0-9]+$ ]] && ((copies > 0)) || { echo "fuzz.sh: ZESTORA_FUZZ_COPIES must be a whole number above 0, not '$copies'" >&2; exit 2; }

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

# Longest input per target: past the deepest nesting its reader accepts in the most
# verbose markup (256 levels of property list or catalogue, 64 of JSON), past 64 font
# pages, and wide enough for image headers and chunks declaring sides over the limit.
max_len() {
  case "$1" in
    atlas | png | session) echo 65536 ;;
    options | phone) echo 4096 ;;
    *) echo 16384 ;;
  esac
}

# Flags of libFuzzer's that a target needs. The phone target's game and the formation
# target's play layer live on from one input to the next, holding more memory after an
# input than before by design: libFuzzer would take each such input for a leak, run it
# again and scan the whole heap, which then costs more than the fuzzing. LeakSanitizer
# still looks for leaks when the run ends.
target_flags() {
  case "$1" in
    phone | formation) echo -detect_leaks=0 ;;
  esac
}

# Runs fuzz/BINARY over CORPUS; writes "NAME RUNS FOUND" to the result file. A run
# counts as a finding when it left an input behind, ended with another status than 0,
# or logged a sanitizer's "runtime error" (a report from code built with recovery on).
fuzz_once() {
  local name=$1 binary=$2 corpus=$3 findings=$4 log=$5 result=$6
  shift 6
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local before rc=0
  before=$(find "$findings" -name "$name-*" | wc -l)
  (cd "$dir" && TMPDIR=$scratch "$dir/fuzz/$binary" "$corpus" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$@" >"$log" 2>&1) || rc=$?
  local runs found
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
  found=$(($(find "$findings" -name "$name-*" | wc -l) - before))
  # A target that died without leaving an input behind (at start-up, say) still failed.
  if ((rc != 0 && found == 0)); then
    found=1
    echo "$name: exit status $rc without a finding; see $log" >&2
  fi
  if ((found == 0)) && grep -q 'runtime error' "$log"; then
    found=1
    echo "$name: a sanitizer reported a runtime error; see $log" >&2
  fi
  echo "$name ${runs:-0} $found" >"$result"
}

# With COPIES above 1, that many runs of the target share its corpus side by side (each
# picks up what the others add), each with its own log and its share of RUNS; the
# target's line sums their executions and findings.
run_target() {
  local name=$1 corpus=$dir/corpus/$1
  mkdir -p "$corpus"
  [[ -d fuzz/corpus/$name ]] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  content_seeds "$name" | while read -r f; do cp -n "$f" "$corpus/seed-$(basename "$f")"; done
  local limit=()
  if ((copies == 1)); then
    [[ -n "$runs_limit" ]] && limit=(-runs="$runs_limit")
    fuzz_once "$name" "fuzz_$name" "$corpus" "$dir/findings" "$dir/logs/$name.log" "$dir/logs/$name.result" \
      -max_total_time="$seconds" -max_len="$(max_len "$name")" $(target_flags "$name") "${limit[@]}"
    return
  fi
  [[ -n "$runs_limit" ]] && limit=(-runs="$(((runs_limit + copies - 1) / copies))")
  local k runs=0 found=0 copy_runs copy_found
  for ((k = 1; k <= copies; k++)); do
    fuzz_once "$name.$k" "fuzz_$name" "$corpus" "$dir/findings" "$dir/logs/$name.$k.log" "$dir/logs/$name.$k.result" \
      -max_total_time="$seconds" -max_len="$(max_len "$name")" $(target_flags "$name") "${limit[@]}" &
  done
  wait
  for ((k = 1; k <= copies; k++)); do
    read -r _ copy_runs copy_found <"$dir/logs/$name.$k.result"
    runs=$((runs + copy_runs))
    found=$((found + copy_found))
  done
  echo "$name $runs $found" >"$dir/logs/$name.result"
}
export -f run_target fuzz_once content_seeds max_len target_flags
export dir seconds content scratch runs_limit copies

# The planted fault, in a corpus of its own that holds the input reaching it: each
# variant must come out as a finding, or the counts below would mean nothing.
self_check() {
  local check=$scratch/check variant
  for variant in fuzz_check_undefined fuzz_check_undefined_recover; do
    mkdir -p "$check/$variant"
    printf overflow >"$check/$variant/seed"
    fuzz_once "$variant" "$variant" "$check/$variant" "$check/findings" "$check/$variant.log" "$check/$variant.result" \
      -runs=1 2>/dev/null
    local found
    read -r _ _ found <"$check/$variant.result"
    if ((found == 0)); then
      echo "fuzz.sh: the planted fault of $variant went unseen (see fuzz/checks/); no campaign is trusted" >&2
      return 1
    fi
  done
}
self_check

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
