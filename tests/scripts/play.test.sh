#!/usr/bin/env bash
# scripts/play.sh without a display: the headless run it starts keeps the user's own
# --seconds, --at and --screenshot, and the screenshot is announced only when the run
# wrote it. The script runs from a copy in a temporary tree, with a stand-in binary that
# writes down its arguments and writes the screenshot only when told to.
set -uo pipefail
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zestora-play-sh.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts"
cp "$script" "$work/tree/scripts/play.sh"

cat >"$work/zestora" <<'STUB'
#!/usr/bin/env bash
printf '%s\n' "$@" >"$STUB_ARGS"
shot="" take=0
for arg in "$@"; do
  if ((take)); then shot=$arg; take=0; fi
  [[ $arg == --screenshot ]] && take=1
done
if [[ $STUB_WRITES == yes && -n $shot ]]; then
  mkdir -p "$(dirname "$shot")"
  echo picture >"$shot"
fi
exit "$STUB_STATUS"
STUB
chmod +x "$work/zestora"

failures=0
# check NAME WRITES STATUS EXPECT_STATUS EXPECT_ANNOUNCED EXPECTED_ARGS -- USER_ARGS...
check() {
  local name=$1 writes=$2 status=$3 want_status=$4 want_said=$5 want_args=$6
  shift 7
  rm -rf "$work/tree/build" "$work/mine.png"
  local out got_status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY ZESTORA_BINARY="$work/zestora" STUB_ARGS="$work/args" \
        STUB_WRITES="$writes" STUB_STATUS="$status" bash "$work/tree/scripts/play.sh" "$@" 2>&1) || got_status=$?
  local got_args said=no
  got_args=$(tr '\n' ' ' <"$work/args" | sed 's/ $//')
  grep -q "the screenshot is" <<<"$out" && said=yes
  if [[ $got_status != "$want_status" || $said != "$want_said" || $got_args != "$want_args" ]]; then
    echo "FAIL $name: status $got_status (want $want_status), announced $said (want $want_said)"
    echo "     args: $got_args"
    echo "     want: $want_args"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

default="$work/tree/build/release/zestora-screenshot.png"
check "no arguments" yes 0 0 yes \
  "--headless --screenshot $default --at 4 --seconds 5" --
check "the user's own length" yes 0 0 yes \
  "--headless --screenshot $default --at 2.5 --play --mode 1 --seconds 2.5" -- --play --mode 1 --seconds 2.5
check "the user's own length, joined" yes 0 0 yes \
  "--headless --screenshot $default --at 3 --play --mode 1 --seconds=3" -- --play --mode 1 --seconds=3
check "the user's own moment" yes 0 0 yes \
  "--headless --screenshot $default --play --mode 1 --at 1" -- --play --mode 1 --at 1
check "the user's own picture" yes 0 0 yes \
  "--headless --play --mode 1 --screenshot $work/mine.png --at 2" -- --play --mode 1 --screenshot "$work/mine.png" --at 2
check "a replay runs as long as its session" yes 0 0 yes \
  "--headless --screenshot $default --replay s.jsonl" -- --replay s.jsonl
check "no picture written" no 0 0 no \
  "--headless --screenshot $default --at 4 --seconds 5 --help" -- --help
check "a failed run" yes 1 1 no \
  "--headless --screenshot $default --at 4 --seconds 5 --play --mode 1" -- --play --mode 1

if ((failures > 0)); then
  echo "$failures case(s) failed"
  exit 1
fi
