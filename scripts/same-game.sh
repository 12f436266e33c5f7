#!/usr/bin/env bash
# The same game everywhere: replays the sessions of tests/sessions with a given zestora
# and compares, for each, the final line (its wall time aside) and the scene dump at five
# moments (a tenth, three tenths, ... nine tenths of the session) with what the x86-64
# release build gave, kept in tests/sessions/expected.txt as the line and the SHA-256 of
# each dump.
#
#   scripts/same-game.sh build/release/desktop/zestora
#   scripts/same-game.sh qemu-aarch64 build/arm64/desktop/zestora
#   scripts/same-game.sh build/libcxx/desktop/zestora --draw-every-frame
#   scripts/same-game.sh --regenerate build/release/desktop/zestora
#
# Everything up to the first argument that starts with "--" is the command that runs the
# game; what follows (other than the script's own options) is given to every replay. Any
# runner fits, a WebAssembly build under node or in a browser among them, as long as it
# takes zestora's arguments "--headless --replay FILE [--dump-scene OUT --at SECONDS]",
# reads and writes those paths on this machine and prints the run's final line on
# standard output.
#
# The expected values come from the x86-64 release build only, and change only when the
# game's behaviour is meant to change: --regenerate rewrites expected.txt with the given
# binary, and refuses anything but an x86-64 executable run directly.
#
# A session file may be gzip-compressed (NAME.session.gz): it is unpacked into a scratch
# folder first. ZESTORA_JOBS sets how many replays run at once (default: the cores).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sessions=$top/tests/sessions
expected=$sessions/expected.txt

regenerate=0
runner=()
extra=()
while (($#)); do
  case "$1" in
    --regenerate) regenerate=1 ;;
    --*) extra+=("$1") ;;
    *)
      if ((${#extra[@]})); then extra+=("$1"); else runner+=("$1"); fi ;;
  esac
  shift
done
if ((${#runner[@]} == 0)); then
  sed -n '/^#   scripts/p' "${BASH_SOURCE[0]}" | sed 's/^#   /usage: /' >&2
  exit 2
fi
# A relative path of the runner is taken from where the script was called; the replays
# run in a scratch folder.
for i in "${!runner[@]}"; do
  if [[ ${runner[i]} == */* && -e ${runner[i]} ]]; then
    runner[i]=$(cd "$(dirname "${runner[i]}")" && pwd)/$(basename "${runner[i]}")
  fi
done
if ((regenerate)); then
  if ((${#runner[@]} != 1)) || ! LC_ALL=C readelf -h "${runner[0]}" 2>/dev/null | grep -q 'Machine:.*X86-64'; then
    echo "same-game.sh: --regenerate takes the x86-64 release build's zestora alone (build/release/desktop/zestora)" >&2
    exit 2
  fi
fi
jobs=${ZESTORA_JOBS:-$(nproc)}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

names=()
for f in "$sessions"/*.session "$sessions"/*.session.gz; do
  [[ -f $f ]] || continue
  name=$(basename "$f")
  name=${name%.gz}
  name=${name%.session}
  if [[ $f == *.gz ]]; then gzip -dc "$f" >"$scratch/$name.session"; else cp "$f" "$scratch/$name.session"; fi
  names+=("$name")
done
((${#names[@]})) || { echo "same-game.sh: no sessions in $sessions" >&2; exit 1; }

# One replay: "final" for the final line, or a moment for the dump's hash. Prints one
# line of the table, or a line starting with "failed" (the runner's errors beside it).
replay_one() {
  local name=$1 what=$2 out=$scratch/$1.$2
  if [[ $what == final ]]; then
    if "${runner[@]}" --headless --replay "$scratch/$name.session" "${extra[@]}" >"$out.stdout" 2>"$out.err"; then
      echo "$name final $(tail -n 1 "$out.stdout" | sed 's/,"wall_seconds":[0-9.]*//')"
    else
      echo "failed $name final (status $?): $(tail -n 3 "$out.err" | tr '\n' ' ')"
    fi
    return
  fi
  if "${runner[@]}" --headless --replay "$scratch/$name.session" "${extra[@]}" \
    --dump-scene "$out.json" --at "$what" >/dev/null 2>"$out.err" && [[ -s $out.json ]]; then
    echo "$name dump $what $(sha256sum "$out.json" | cut -d' ' -f1)"
  else
    echo "failed $name dump at $what: $(tail -n 3 "$out.err" | tr '\n' ' ')"
  fi
}
export -f replay_one
export scratch
# The runner and the extra arguments go through the environment as NUL-free lines.
runner_lines=$(printf '%s\n' "${runner[@]}")
extra_lines=$(printf '%s\n' "${extra[@]+"${extra[@]}"}")
export runner_lines extra_lines

# First the final lines (they give each session's length), then the five dumps of each.
work() {
  xargs -P "$jobs" -L 1 bash -c '
    mapfile -t runner <<<"$runner_lines"
    extra=()
    [[ -z $extra_lines ]] || mapfile -t extra <<<"$extra_lines"
    replay_one "$@"' _
}
for name in "${names[@]}"; do echo "$name final"; done | work >"$scratch/finals"
for name in "${names[@]}"; do
  seconds=$(grep -m1 "^$name final " "$scratch/finals" | sed -n 's/.*"sim_seconds":\([0-9.]*\).*/\1/p' || true)
  [[ -n $seconds ]] || continue
  for tenth in 1 3 5 7 9; do
    echo "$name $(awk -v s="$seconds" -v t="$tenth" 'BEGIN { printf "%.2f", s * t / 10 }')"
  done
done | work >"$scratch/dumps"
sort -k1,1 -k2,2 -k3,3n "$scratch/finals" "$scratch/dumps" >"$scratch/table"

if grep -q '^failed' "$scratch/table"; then
  grep '^failed' "$scratch/table" >&2
  echo "same-game.sh: some replays did not run with: ${runner[*]}" >&2
  exit 1
fi
if ((regenerate)); then
  {
    echo "# The x86-64 release build's replays of the sessions here: each one's final line"
    echo "# (wall time aside) and the SHA-256 of its scene dump at five moments. Made by"
    echo "#   scripts/same-game.sh --regenerate build/release/desktop/zestora"
    cat "$scratch/table"
  } >"$expected"
  echo "same-game.sh: wrote ${expected#"$top"/} (${#names[@]} sessions)"
  exit 0
fi
[[ -f $expected ]] || { echo "same-game.sh: no $expected (make it with --regenerate)" >&2; exit 1; }
if ! diff <(grep -v '^#' "$expected") "$scratch/table" >"$scratch/diff"; then
  echo "same-game.sh: ${runner[*]} ${extra[*]+"${extra[*]}"} plays another game than the x86-64 release build:" >&2
  grep '^[<>]' "$scratch/diff" | sed 's/^</  expected:/; s/^>/  got:     /' >&2
  exit 1
fi
echo "same-game.sh: all ${#names[@]} sessions replay to the x86-64 release build's final lines and scene dumps"
