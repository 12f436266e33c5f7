#!/usr/bin/env bash
# The engine, the game and their C++ tests for 64-bit ARM: cross-built with Debian's
# aarch64 compiler (cmake/aarch64-linux-gnu.cmake) and run under qemu-aarch64, with the
# phone library built beside them with its OpenGL ES 2 renderer (checked to import GL).
# The desktop front end (SDL), its GLES2 pictures and the Java VM tests stay on the
# build machine. Ends by comparing the level table the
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
  -DZESTORA_DESKTOP=OFF -DZESTORA_BENCH=OFF -DZESTORA_GLES2=ON \
  -DCMAKE_PREFIX_PATH="$top/$gtest/install" -DCMAKE_UNITY_BUILD=ON \
  -DZESTORA_HOST_CONTENTGEN="$top/$x86/tools/contentgen/zestora_contentgen" >/dev/null
emulate=(qemu-aarch64)

# A phone library without GL imports draws nothing.
check_gl_imports() {
  local lib=$build/native/libzestora.so needed imports
  file "$lib"
  needed=$(readelf -d "$lib")
  imports=$(readelf --dyn-syms -W "$lib")
  if ! grep -q 'NEEDED.*libGLESv2' <<<"$needed" || ! grep -q ' UND glDrawArrays' <<<"$imports"; then
    echo "arm64.sh: $lib does not import OpenGL ES 2" >&2
    exit 1
  fi
}

if ((engine_only)); then
  cmake --build "$build" -j "$jobs" --target zestora_phone zestora_engine_tests
  check_gl_imports
  "${emulate[@]}" "$build/tests/zestora_engine_tests" --gtest_brief=1 \
    --gtest_filter='-FileUtilsExecutable.FolderHoldsTheRunningProgram' 
  echo "arm64.sh: the phone library built and the engine's tests passed on arm64"
  exit 0
fi

cmake --build "$build" -j "$jobs"
check_gl_imports
# Under the emulator /proc/self/exe is qemu itself, not the test binary: the one test
# that asks for the running program's folder is left to the build machine.
export GTEST_FILTER='-FileUtilsExecutable.FolderHoldsTheRunningProgram'
# The phone library's pictures draw on Mesa's arm64 EGL; its llvmpipe compiles shaders
# to machine code, which spins under the emulator, so the plain software one draws.
export GALLIUM_DRIVER=softpipe
(cd "$build" && ctest -j "$jobs" --output-on-failure)

# The level table: the same draws of rand() on both machines.
args=(--seed 1 --from 1 --to 2000)
if ! diff <("$x86/tools/levels/zestora_levels" "${args[@]}") <("${emulate[@]}" "$build/tools/levels/zestora_levels" "${args[@]}") >/dev/null; then
  echo "arm64.sh: the arm64 level table differs from the x86-64 one" >&2
  exit 1
fi
echo "arm64.sh: the arm64 tests passed; the level table (levels 1 to 2000) equals the x86-64 build's"
