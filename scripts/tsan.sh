#!/usr/bin/env bash
# Runs the host callback storm under the thread sanitizer: a host thread calling the
# game's callback while the main thread reads the values it stores, in a bare loop and
# while the built-in player plays each mode for a simulated minute from the main menu.
# The JNI host tests are not run here: the Java VM is not built with the sanitizer
# and reports races among its own threads, and with those suppressed the run no
# longer sees races in our code either. The storm covers the callback's writes.
# The build goes to build/tsan (the tsan preset) unless ZESTORA_TSAN_DIR names another.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/ensure-packages.sh

if (($# > 0)); then
  echo "tsan.sh: takes no options" >&2
  exit 2
fi

dir=${ZESTORA_TSAN_DIR:-$top/build/tsan}
cmake --preset tsan -B "$dir" >/dev/null
cmake --build "$dir" -j "${ZESTORA_JOBS:-$(nproc)}" --target zestora_host_storm_tests
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$dir/tests/zestora_host_storm_tests"
