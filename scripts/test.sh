#!/usr/bin/env bash
# Builds everything and runs every test: the release build, then the clang and libc++
# build under the address and undefined-behaviour sanitizers (scripts/libcxx.sh), the host
# callback storm under the thread sanitizer (scripts/tsan.sh), the page in headless
# Chromium (scripts/web-test.sh) and the arm64 build under the emulator
# (scripts/arm64.sh); the same-game table is replayed by the release, libc++, page and
# arm64 builds. Pass --quick for the release build's tests alone. (The `asan` preset,
# the same sanitizers with g++ and libstdc++, is there for a developer's own runs.)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/ensure-packages.sh

quick=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    *) echo "test.sh: unknown option '$arg' (known: --quick)" >&2; exit 2 ;;
  esac
done

jobs=$(nproc)
run_preset() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

run_preset release
if ((quick == 0)); then
  bash scripts/libcxx.sh
  bash scripts/tsan.sh
  bash scripts/web-test.sh --same-game
  bash scripts/arm64.sh
fi
