#!/usr/bin/env bash
# The machine's faults met by the running game:
#  - kill trials: TRIALS times for each kind of write (settings, leaderboards, a
#    recorded session, the account deletion) the writer is killed at a random moment
#    and a fresh start over its folder must find the old state or the new one, never a
#    mix or a damaged file (tests/faults/WriteTrial.cpp);
#  - two games on one data folder: a mode-1 and a mode-2 bot hour side by side, and
#    the same with one of them killed at a random moment while the other writes, each
#    TRIALS/4 times (at least once): the settings and the leaderboards keep every
#    record of a run that finished, and a fresh start reads whole files;
#  - the data folder read-only from the start, made read-only during a run, removed
#    during a run, and on a full file system (a small tmpfs; these need root, and
#    are skipped with a message otherwise): the game plays on, says what it could
#    not save, and a fresh start reads whole files;
#  - the content folder missing a file or holding a damaged one at start-up: the
#    game starts and plays.
# Prints one line per check and a last line with the failures; exit status 1 when
# any failed. Usage: scripts/machine-faults.sh [TRIALS] (default 1000).
#
# Binaries: ZESTORA_TRIAL_BIN and ZESTORA_GAME_BIN, else the release build's (built
# here). ZESTORA_FAULT_JOBS trials run at once (default 4).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

trials=${1:-1000}
[[ "$trials" =~ ^[0-9]+$ ]] && ((trials > 0)) || { echo "usage: scripts/machine-faults.sh [TRIALS]" >&2; exit 2; }
(($# <= 1)) || { echo "usage: scripts/machine-faults.sh [TRIALS]" >&2; exit 2; }

trial_bin=${ZESTORA_TRIAL_BIN:-}
game_bin=${ZESTORA_GAME_BIN:-}
if [[ -z "$trial_bin" || -z "$game_bin" ]]; then
  bash scripts/ensure-packages.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target zestora_write_trial zestora >/dev/null
  trial_bin=$top/build/release/tests/zestora_write_trial
  game_bin=$top/build/release/desktop/zestora
fi
jobs=${ZESTORA_FAULT_JOBS:-4}
work=$(mktemp -d)
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# --- Kill trials ------------------------------------------------------------------

one_trial() {
  local kind=$1 n=$2 dir=$work/trial-$1-$2
  mkdir -p "$dir"
  : >"$dir.out"
  "$trial_bin" write "$kind" "$dir" >"$dir.out" 2>/dev/null &
  local pid=$!
  sleep "0.0$((RANDOM % 90 + 10))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local last
  last=$(tail -n 1 "$dir.out")
  if [[ -z "$last" ]]; then
    echo "ok" # killed before its first write: nothing to check
  elif "$trial_bin" check "$kind" "$dir" "$last" >"$dir.check" 2>&1; then
    echo "ok"
  else
    echo "broken after step $last: $(head -c 200 "$dir.check")"
  fi
  rm -rf "$dir" "$dir.out" "$dir.check"
}
export -f one_trial
export trial_bin work

for kind in settings leaderboards session deletion; do
  results=$(seq 1 "$trials" | xargs -P "$jobs" -I{} bash -c "one_trial $kind {}")
  intact=$(grep -c '^ok$' <<<"$results" || true)
  echo "kill trials, $kind: $intact of $trials intact"
  ((intact == trials)) || fail "$kind: $(grep -v '^ok$' <<<"$results" | sort | uniq -c | head -n 3)"
done

# --- Two games on one data folder ----------------------------------------------------

# The value of KEY in the final line in FILE (0 when it has none).
line_value() { grep -o "\"$2\":[0-9]*" "$1" 2>/dev/null | cut -d: -f2 || echo 0; }
# The value of KEY in the settings file of folder DIR, and a board's best in its
# leaderboards (0 when absent).
stored_value() { awk -F'\t' -v key="$2" '$2 == key { v = $3 } END { print v + 0 }' "$1/settings.txt" 2>/dev/null; }
board_value() { awk -v board="$2" '$1 == board { v = $2 } END { print v + 0 }' "$1/leaderboards.txt" 2>/dev/null; }

# One trial: both modes' bots play an hour on one folder; KILL (none, 1 or 2) names
# the run killed at a random moment once it has saved a record, so that what it saved
# must outlast the other's later writes. Prints "ok" or what went wrong.
side_by_side() {
  local kill=$1 n=$2 dir=$work/shared-$1-$2
  mkdir -p "$dir/data"
  local pids=() saved=0
  for mode in 1 2; do
    "$game_bin" --headless --bot --mode "$mode" --seconds 3600 --data-dir "$dir/data" >"$dir/$mode.out" 2>"$dir/$mode.err" &
    pids+=($!)
  done
  if [[ $kill != none ]]; then
    for ((tries = 0; tries < 500 && saved == 0; tries++)); do
      sleep 0.005
      saved=$(stored_value "$dir/data" "Mode${kill}_Record")
    done
    sleep "0.0$((RANDOM % 90 + 10))"
    kill -9 "${pids[kill - 1]}" 2>/dev/null || true
  fi
  local problems=() record stored board
  for mode in 1 2; do
    if wait "${pids[mode - 1]}" 2>/dev/null; then
      record=$(line_value "$dir/$mode.out" "mode${mode}_record")
    elif [[ $mode == "$kill" ]]; then
      record=$saved # what it had saved when it was killed: at least that stays
    else
      problems+=("the mode-$mode run failed: $(head -c 200 "$dir/$mode.err")")
      continue
    fi
    stored=$(stored_value "$dir/data" "Mode${mode}_Record")
    board=$(board_value "$dir/data" $((mode - 1)))
    if [[ $mode == "$kill" && $record == "$saved" ]]; then
      ((stored >= record && board >= record)) ||
        problems+=("the killed run had saved $record; Mode${mode}_Record $stored, board $((mode - 1)) $board")
    else
      [[ $stored == "$record" && $board == "$record" ]] ||
        problems+=("the mode-$mode run ended with $record; Mode${mode}_Record $stored, board $((mode - 1)) $board")
    fi
  done
  "$game_bin" --headless --seconds 1 --data-dir "$dir/data" >/dev/null 2>"$dir/fresh.err" ||
    problems+=("a fresh start failed")
  if compgen -G "$dir/data/*.damaged*" >/dev/null; then problems+=("a damaged file: $(ls "$dir/data")"); fi
  if ((${#problems[@]} == 0)); then echo "ok"; else echo "${problems[*]}"; fi
  rm -rf "$dir"
}
export -f side_by_side line_value stored_value board_value
export game_bin

shared_trials=$(((trials + 3) / 4))
for kill in none 1 2; do
  results=$(seq 1 "$shared_trials" | xargs -P "$jobs" -I{} bash -c "side_by_side $kill {}")
  intact=$(grep -c '^ok$' <<<"$results" || true)
  case $kill in
    none) what="two games side by side on one folder" ;;
    *) what="two games on one folder, the mode-$kill one killed" ;;
  esac
  echo "$what: $intact of $shared_trials kept every record"
  ((intact == shared_trials)) || fail "$what: $(grep -v '^ok$' <<<"$results" | sort | uniq -c | head -n 3)"
done

# --- The data folder ------------------------------------------------------------------

# A run of the built-in player with its user data folder under DIR (the desktop keeps
# it at DIR/brimlake/zestora): "$work/run.out" gets the final line, "$work/run.err"
# what the game said.
play() {
  local dir=$1 seconds=$2
  XDG_DATA_HOME=$dir "$game_bin" --headless --bot --mode 2 --seconds "$seconds" >"$work/run.out" 2>"$work/run.err"
}

# The files a fresh start reads must be whole: nothing moved aside as damaged.
fresh_start_reads_whole_files() {
  local dir=$1 what=$2
  XDG_DATA_HOME=$dir "$game_bin" --headless --seconds 1 >"$work/fresh.out" 2>"$work/fresh.err" ||
    { fail "$what: a fresh start failed"; return; }
  if compgen -G "$dir/brimlake/zestora/*.damaged*" >/dev/null; then
    fail "$what: a fresh start found a damaged file: $(ls "$dir/brimlake/zestora")"
  fi
}

records_of() { grep -o -E '"(mode1_record|mode2_record|top_level)":[0-9]+' "$1" | tr '\n' ' '; }

# After a run that met a fault: a fresh start has the records the run ended with, or
# the run said what it could not save.
saved_or_said() {
  local dir=$1 what=$2
  fresh_start_reads_whole_files "$dir" "$what"
  [[ "$(records_of "$work/run.out")" == "$(records_of "$work/fresh.out")" ]] && return 0
  says_not_saved "$what"
}

says_not_saved() {
  local what=$1
  grep -q -i -E "cannot be saved|not saved|could not|cannot" "$work/run.err" ||
    fail "$what: the run did not say what it could not save ($(head -c 300 "$work/run.err"))"
}

small_tmpfs() {
  local dir=$1 size=$2
  mkdir -p "$dir"
  mount -t tmpfs -o "size=$size" tmpfs "$dir" 2>/dev/null || return 1
  mounts+=("$dir")
}

if [[ $(id -u) -ne 0 ]] || ! small_tmpfs "$work/probe" 64k; then
  echo "data folder faults: skipped (mounting a small file system needs root)"
else
  # Read-only from the start.
  dir=$work/ro-start
  small_tmpfs "$dir" 1m && play "$dir" 1 && mount -o remount,ro "$dir" && play "$dir" 600 &&
    says_not_saved "read-only from the start" && echo "data folder read-only from the start: played on" ||
    fail "read-only from the start: the run failed"
  # A data folder named on the command line that cannot be written is refused, with
  # the reason.
  if "$game_bin" --headless --seconds 1 --data-dir "$dir/brimlake/zestora" >/dev/null 2>"$work/run.err"; then
    fail "a read-only --data-dir was taken"
  else
    grep -q "cannot be read and written" "$work/run.err" && echo "read-only --data-dir: refused with the reason" ||
      fail "a read-only --data-dir was refused without the reason"
  fi
  mount -o remount,rw "$dir"
  fresh_start_reads_whole_files "$dir" "read-only from the start"

  # Made read-only, and writable again, during a run.
  dir=$work/ro-during
  small_tmpfs "$dir" 1m
  play "$dir" 40000 &
  pid=$!
  sleep 0.5 && mount -o remount,ro "$dir" && sleep 2 && mount -o remount,rw "$dir"
  wait "$pid" && echo "data folder read-only during a run: played on" || fail "read-only during a run: the run failed"
  saved_or_said "$dir" "read-only during a run"

  # Removed during a run.
  dir=$work/removed
  mkdir -p "$dir"
  play "$dir" 40000 &
  pid=$!
  sleep 0.5 && rm -rf "$dir/brimlake"
  wait "$pid" && echo "data folder removed during a run: played on" || fail "removed during a run: the run failed"
  saved_or_said "$dir" "removed during a run"

  # A full file system: one block left.
  dir=$work/full
  small_tmpfs "$dir" 64k && play "$dir" 1
  dd if=/dev/zero of="$dir/filler" bs=4k count=64 2>/dev/null || true
  play "$dir" 600 && says_not_saved "a full file system" && echo "full file system: played on" ||
    fail "full file system: the run failed"
  rm -f "$dir/filler"
  fresh_start_reads_whole_files "$dir" "a full file system"
fi

# --- The content folder -----------------------------------------------------------------

content=$(dirname "$game_bin")/../content
assets=$top/assets
# A file taken out of the folder given is filled in from the built-in content, so
# only damage can be brought to a run of the binary; a missing file is the engine
# tests' (tests/engine/io/FileUtils.test.cpp).
for file in FruitsData.xml ClearAllList.plist FruitSource.plist Fire.plist EXP/GiftAnimation.ExportJson; do
  for harm in damaged; do
    copy=$work/content-$harm
    rm -rf "$copy" && mkdir -p "$copy"
    cp -r "$content"/. "$assets"/. "$copy"/
    if [[ $harm == missing ]]; then
      rm -f "$copy/$file"
    else
      head -c "$(($(stat -c %s "$copy/$file") / 2))" "$copy/$file" >"$copy/cut" && mv "$copy/cut" "$copy/$file"
    fi
    data=$work/content-data && rm -rf "$data" && mkdir -p "$data"
    if "$game_bin" --headless --bot --mode 2 --seconds 900 --content-dir "$copy" --data-dir "$data" \
      >"$work/run.out" 2>"$work/run.err" && grep -q '"sim_seconds":900' "$work/run.out" &&
      grep -q "content file '.*$(basename "$file")' is damaged" "$work/run.err"; then
      echo "content $file $harm: started, played and said which file"
    else
      fail "content $file $harm: $(tail -n 2 "$work/run.err")"
    fi
  done
done

echo "machine faults: $failures failed"
((failures == 0))
