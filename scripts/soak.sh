#!/usr/bin/env bash
# Soaks the whole game for HOURS simulated hours (a decimal is fine: 0.1 is six
# minutes) under the address and undefined-behaviour sanitizers: the built-in player
# through both modes from the main menu, a host that answers at random and a player
# who pauses, presses Back and sends the game to the background at random (see
# tests/soak/GameSoak.cpp for what is checked every frame). The hours are shared
# between the two modes and ZESTORA_SOAK_JOBS runs at once (default 2), each with a
# seed of its own. A violation stops its run at once with its seed and frame.
# Last line: "soak: H simulated hours, N levels, V violations, S sanitizer reports";
# exit status 1 when V or S is not 0 or a run died.
#
# The sanitizer build goes to build/asan (its preset) unless ZESTORA_SOAK_BIN names a
# soak binary already built (the CI test does).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

(($# == 1)) || { echo "usage: scripts/soak.sh HOURS" >&2; exit 2; }
[[ "$1" =~ ^[0-9]*\.?[0-9]+$ ]] && awk -v h="$1" 'BEGIN { exit !(h > 0) }' ||
  { echo "soak.sh: HOURS must be a number above 0, not '$1'" >&2; exit 2; }
hours=$1
jobs=${ZESTORA_SOAK_JOBS:-2}

bin=${ZESTORA_SOAK_BIN:-}
if [[ -z "$bin" ]]; then
  bash scripts/ensure-packages.sh
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$(nproc)" --target zestora_soak >/dev/null
  bin=$top/build/asan/tests/zestora_soak
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# Both modes get the same share; each mode's share is split over the jobs.
per_run=$(awk -v h="$hours" -v j="$jobs" 'BEGIN { printf "%.6f", h / (2 * j) }')
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1 ${UBSAN_OPTIONS:-}"
run_part() {
  local mode=$1 seed=$2 rc=0
  "$bin" "$mode" "$seed" "$per_run" >"$logs/$mode-$seed.out" 2>"$logs/$mode-$seed.err" || rc=$?
  echo "$rc" >"$logs/$mode-$seed.rc"
}
parts=()
for ((i = 0; i < jobs; ++i)); do
  for mode in 1 2; do parts+=("$mode:$((1000 * mode + i + 1))"); done
done
running=0
for part in "${parts[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_part "${part%%:*}" "${part##*:}" &
  running=$((running + 1))
done
wait

seconds=0 levels=0 violations=0 reports=0 died=0
for part in "${parts[@]}"; do
  name=${part%%:*}-${part##*:}
  grep '^violation:' "$logs/$name.out" || true
  line=$(grep '^soak-part:' "$logs/$name.out" || true)
  if [[ -z "$line" ]]; then
    died=$((died + 1))
    echo "soak: the run of mode ${part%%:*} seed ${part##*:} died (exit status $(cat "$logs/$name.rc")):" >&2
    tail -n 30 "$logs/$name.err" >&2
  else
    read -r _ _ _ _ _ _ s _ l _ v <<<"$line"
    seconds=$((seconds + s)) levels=$((levels + l)) violations=$((violations + v))
  fi
  found=$(grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$logs/$name.err" || true)
  if ((found > 0)); then
    grep -E -A 20 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$logs/$name.err" | head -n 60 >&2
  fi
  reports=$((reports + found))
done
simulated=$(awk -v s="$seconds" 'BEGIN { printf "%.2f", s / 3600 }')
echo "soak: $simulated simulated hours, $levels levels, $violations violations, $reports sanitizer reports"
((violations == 0 && reports == 0 && died == 0))
