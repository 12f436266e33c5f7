#!/usr/bin/env bash
# Runs a command on a private virtual display: starts Xvfb on a display number it
# picks itself (-displayfd, so parallel runs never collide), runs the command with
# DISPLAY set and SDL's dummy audio device, and stops Xvfb again. Exits 77 (reported
# as skipped) when Xvfb is not installed.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed, so the window tests are skipped (Debian package: xvfb)."
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zestora-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 1 200); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [[ ! -s "$work/display" ]]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# A sanitizer build: LeakSanitizer takes memory that only an unloaded library still
# pointed to for a leak, and SDL unloads the GL driver when it quits. So the driver
# is loaded for the whole run (after the sanitizer runtimes, which must come first),
# and the system libraries' own leaks are named in lsan.supp.
# g++ links the runtimes as libraries; clang links them into the program, which then
# exports the sanitizer's own entry points.
if ldd "$1" 2>/dev/null | grep -q 'libasan' || nm -D --defined-only "$1" 2>/dev/null | grep -q ' __asan_init$'; then
  preload=()
  while read -r runtime; do preload+=("$runtime"); done < <(ldd "$1" | awk '$1 ~ /^lib(asan|ubsan)\.so/ {print $3}')
  # This machine's own driver: with a second architecture's Mesa installed (for the
  # arm64 build), a wildcard would find that one first.
  triplet=$(gcc -print-multiarch 2>/dev/null || true)
  for driver in "/usr/lib/$triplet/dri/swrast_dri.so" /usr/lib/dri/swrast_dri.so; do
    [[ -e "$driver" ]] && preload+=("$driver") && break
  done
  export LD_PRELOAD="${preload[*]}"
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
"$@"
