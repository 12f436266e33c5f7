#!/usr/bin/env bash
# Builds the game and starts it in a window. On a machine without a display (neither
# DISPLAY nor WAYLAND_DISPLAY set) it says so and runs a short headless session
# instead, which writes a screenshot and prints where. Extra arguments go to the
# zestora binary (try --help); the headless run keeps the user's own --seconds, --at
# and --screenshot and adds only what is missing.
#
# ZESTORA_BINARY=path runs that binary instead of building one (a build of your own
# elsewhere, or the stand-in the script's tests use).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
if [[ -n "${ZESTORA_BINARY:-}" ]]; then
  binary=$ZESTORA_BINARY
else
  bash scripts/ensure-packages.sh scripts/packages-play.txt
  # The tests and benchmarks are built too when their libraries are there (they share
  # this build folder with scripts/test.sh); playing needs neither.
  have() { [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]; }
  extras=(-DZESTORA_TESTS=OFF -DZESTORA_BENCH=OFF)
  if have libgtest-dev && have libgmock-dev && have libbenchmark-dev && have libspng-dev; then
    extras=()
  fi
  cmake --preset release "${extras[@]}" >/dev/null
  cmake --build --preset release -j "$(nproc)" --target zestora
  binary="$top/build/release/desktop/zestora"
fi

# Without arguments the game opens on its main menu, as on the phone.
# `scripts/play.sh --play --mode 2 --level 5` starts straight in a level instead.

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$binary" "$@"
fi

# Whether option $1 is among the rest, as "--name value" or "--name=value".
given() {
  local name=$1
  shift
  local arg
  for arg in "$@"; do
    [[ $arg == "$name" || $arg == "$name="* ]] && return 0
  done
  return 1
}

# The value the user gave option $1 (the last one wins, as in the binary).
value_of() {
  local name=$1
  shift
  local value="" take=0 arg
  for arg in "$@"; do
    if ((take)); then
      value=$arg
      take=0
    elif [[ $arg == "$name" ]]; then
      take=1
    elif [[ $arg == "$name="* ]]; then
      value=${arg#"$name="}
    fi
  done
  printf '%s' "$value"
}

# A file's size and time of change, or nothing when it is not there: a screenshot is
# announced only when the run wrote it anew.
stamp() { stat -c '%s %y' -- "$1" 2>/dev/null || true; }

extra=(--headless)
plan="runs headless instead"
if given --screenshot "$@"; then
  shot=$(value_of --screenshot "$@")
else
  shot="$top/build/release/zestora-screenshot.png"
  extra+=(--screenshot "$shot")
  if ! given --at "$@" && ! given --replay "$@"; then
    if given --seconds "$@"; then
      # The last frame of the user's own run.
      extra+=(--at "$(value_of --seconds "$@")")
    else
      extra+=(--at 4)
    fi
  fi
fi
# A replay runs as long as its session; --at alone runs up to the picture.
if ! given --seconds "$@" && ! given --at "$@" && ! given --replay "$@"; then
  extra+=(--seconds 5)
  plan="runs headless for 5 simulated seconds instead"
fi

echo "play.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game"
echo "play.sh: $plan and takes a screenshot."
before=$(stamp "$shot")
status=0
"$binary" "${extra[@]}" "$@" || status=$?
after=$(stamp "$shot")
if ((status == 0)) && [[ -n "$after" && "$after" != "$before" ]]; then
  echo "play.sh: the screenshot is $shot"
fi
exit "$status"
