#!/usr/bin/env bash
# The engine, the game and their C++ tests for 64-bit ARM: cross-built with Debian's
# aarch64 compiler (cmake/aarch64-linux-gnu.cmake) and run under qemu-aarch64, with the
# phone library built beside them. The desktop front end (SDL), the GLES2 renderer and
# the Java VM tests stay on the build machine. Ends by comparing the level table the
# arm64 build prints with the x86-64 build's.
#
#   scripts/arm64.sh            everything (the arm64 build in build/arm64)
#   scripts/arm64.sh --engine   the library's build and the engine's tests only
#
# The arm64 libraries come from Debian's multiarch (scripts/packages-arm64.txt);
# GoogleTest is built for the target from Debian's source package (/usr/src/googletest).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

engine_only=0
for arg in "$@"; do
  case "$arg" in
    --engine) engine_only=1 ;;
    *) echo "arm64.sh: unknown option '$arg' (known: --engine)" >&2; exit 2 ;;
  esac
done

bash scripts/ensure-packages.sh
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$pkg")
done <scripts/packages-arm64.txt
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "arm64.sh: missing arm64 packages; install them with:" >&2
    echo "  sudo dpkg --add-architecture arm64 && sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  dpkg --add-architecture arm64
  DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >&2
fi

jobs=${ZESTORA_JOBS:-$(nproc)} # a shared machine may ask for fewer
build=${ZESTORA_ARM64_BUILD:-build/arm64} # another folder for a clean build beside it
toolchain=$top/cmake/aarch64-linux-gnu.cmake

# GoogleTest for the target, once.
gtest=$build/googletest
if [[ ! -f $gtest/install/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$top/$gtest/install" >/dev/null
  cmake --build "$gtest/build" -j "$jobs" >/dev/null
  cmake --install "$gtest/build" >/dev/null
fi

# The content is drawn by this machine's generator (the release build's): the same bytes,
# without the emulator's slowness.
x86=build/release
if [[ ! -x $x86/tools/contentgen/zestora_contentgen || ! -x $x86/tools/levels/zestora_levels ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target zestora_contentgen zestora_levels
fi

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g0 -DNDEBUG" -DZESTORA_WERROR=ON \
  -DZESTORA_DESKTOP=OFF -DZESTORA_BENCH=OFF -DZESTORA_GLES2=OFF \
  -DCMAKE_PREFIX_PATH="$top/$gtest/install" -DCMAKE_UNITY_BUILD=ON \
  -DZESTORA_HOST_CONTENTGEN="$top/$x86/tools/contentgen/zestora_contentgen" >/dev/null
emulate=(qemu-aarch64)

if ((engine_only)); then
  cmake --build "$build" -j "$jobs" --target zestora_phone zestora_engine_tests
  file "$build/native/libzestora.so"
  "${emulate[@]}" "$build/tests/zestora_engine_tests" --gtest_brief=1 \
    --gtest_filter='-FileUtilsExecutable.FolderHoldsTheRunningProgram' 
  echo "arm64.sh: the phone library built and the engine's tests passed on arm64"
  exit 0
fi

cmake --build "$build" -j "$jobs"
file "$build/native/libzestora.so"
# Under the emulator /proc/self/exe is qemu itself, not the test binary: the one test
# that asks for the running program's folder is left to the build machine.
export GTEST_FILTER='-FileUtilsExecutable.FolderHoldsTheRunningProgram'
(cd "$build" && ctest -j "$jobs" --output-on-failure)

# The level table: the same draws of rand() on both machines.
args=(--seed 1 --from 1 --to 2000)
if ! diff <("$x86/tools/levels/zestora_levels" "${args[@]}") <("${emulate[@]}" "$build/tools/levels/zestora_levels" "${args[@]}") >/dev/null; then
  echo "arm64.sh: the arm64 level table differs from the x86-64 one" >&2
  exit 1
fi
# --- One game on both machines: the soak's last line ---------------------------------
# The whole game, the bot and a restless player for 18 simulated minutes, seeds 1 to 8 in
# each mode: the same last line from the x86-64 build and the arm64 one (about 75 s on
# two cores under qemu).
[[ -x $x86/tests/zestora_soak ]] || cmake --build --preset release -j "$jobs" --target zestora_soak
soak_line() { "${@:3}" "$1" "$2" 0.3 | tail -n 1; }
soak_differs=0
soak_pairs=$(for mode in 1 2; do for seed in 1 2 3 4 5 6 7 8; do echo "$mode $seed"; done; done)
while read -r mode seed want got; do
  if [[ "$want" != "$got" ]]; then
    echo "arm64.sh: soak mode $mode seed $seed: x86-64 '${want//_/ }', arm64 '${got//_/ }'" >&2
    soak_differs=1
  fi
done < <(export x86 build; export -f soak_line
  echo "$soak_pairs" | xargs -P "$jobs" -n 2 bash -c 'w=$(soak_line "$1" "$2" "$x86/tests/zestora_soak");
    g=$(soak_line "$1" "$2" qemu-aarch64 "$build/tests/zestora_soak"); echo "$1 $2 ${w// /_} ${g// /_}"' _)
((soak_differs == 0)) || exit 1
echo "arm64.sh: the soak's last line is the same on x86-64 and arm64 (seeds 1 to 8, both modes)"

echo "arm64.sh: the arm64 tests passed; the level table (levels 1 to 2000) equals the x86-64 build's"
