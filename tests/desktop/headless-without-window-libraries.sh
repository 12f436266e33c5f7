#!/usr/bin/env bash
# A headless zestora neither links nor loads SDL2, SDL2_mixer, ALSA, EGL, GLES or X11,
# and runs, replays and dumps where the window module is missing altogether; only a
# window (or a picture) asks for it, and then it says plainly that there is none.
#   headless-without-window-libraries.sh ZESTORA
set -u
zestora=$1
window_libs='lib(SDL2|asound|EGL|GLES|GLX|X11|pulse|wayland)'
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

if readelf -d "$zestora" | grep -E "NEEDED.*$window_libs"; then
  fail "the binary links a window library"
fi
loaded=$(LD_DEBUG=files "$zestora" --headless --bot --mode 2 --seconds 5 2>&1 >/dev/null | grep -E "file=.*$window_libs" | head -3)
[[ -z $loaded ]] || fail "a headless run loaded: $loaded"

# The binary alone in a folder: no module beside it.
work=$(mktemp -d "${TMPDIR:-/tmp}/zestora-alone.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$zestora" "$work/zestora"
"$work/zestora" --headless --seconds 2 --record "$work/s.jsonl" --data-dir "$work/data" >"$work/first" 2>"$work/err" ||
  fail "headless without the module: $(cat "$work/err")"
"$work/zestora" --headless --replay "$work/s.jsonl" --dump-scene "$work/scene.json" --at 1 >"$work/again" 2>>"$work/err" ||
  fail "a replay without the module: $(cat "$work/err")"
[[ -s $work/scene.json ]] || fail "no scene dump without the module"
"$work/zestora" levels --seed 1 --from 1 --to 3 >/dev/null 2>>"$work/err" || fail "levels without the module"
DISPLAY=:0 "$work/zestora" --seconds 1 --data-dir "$work/data" >/dev/null 2>"$work/window.err"
status=$?
((status != 0)) || fail "a window without the module reported success"
grep -q "has no window" "$work/window.err" || fail "a window without the module said: $(cat "$work/window.err")"
echo "$((5 - failures)) passed, $failures failed"
((failures == 0))
