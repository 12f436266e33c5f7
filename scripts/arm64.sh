#!/usr/bin/env bash
# The engine, the game and their C++ tests for 64-bit ARM: cross-built with Debian's
# aarch64 compiler (cmake/aarch64-linux-gnu.cmake) and run under qemu-aarch64, with the
# phone library built beside them with its OpenGL ES 2 renderer (checked to import GL),
# and the headless zestora (without its window module: SDL's arm64 libraries are not
# installed). The window and the Java VM tests stay on the build machine. Among the
# tests, the same-game table replays the recorded sessions of tests/sessions; ends by
# comparing the level table and a run of each headless command with the x86-64 build's.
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
[[ -x $x86/desktop/zestora ]] || cmake --build --preset release -j "$jobs" --target zestora

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g0 -DNDEBUG" -DZESTORA_WERROR=ON \
  -DZESTORA_DESKTOP=ON -DZESTORA_WINDOW=OFF -DZESTORA_BENCH=OFF -DZESTORA_GLES2=ON \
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

# Every headless command of zestora on arm64 gives the x86-64 build's answer.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
headless() { # NAME ARGS...: the final line (or table) of both builds, compared
  local name=$1 a b
  shift
  a=$("$x86/desktop/zestora" "$@" 2>&1 | sed 's/,"wall_seconds":[0-9.]*//') || true
  b=$("${emulate[@]}" "$build/desktop/zestora" "$@" 2>&1 | sed 's/,"wall_seconds":[0-9.]*//') || true
  [[ -n $a && $a == "$b" ]] || { printf 'arm64.sh: zestora %s differs on arm64:\n  x86-64: %s\n  arm64:  %s\n' "$name" "${a:0:300}" "${b:0:300}" >&2; exit 1; }
}
"$x86/desktop/zestora" --headless --bot --mode 2 --seconds 120 --data-dir "$scratch/rec" --record "$scratch/s.jsonl" >/dev/null
headless --bot --headless --bot --mode 1 --seconds 300 --data-dir "$scratch/bot"
headless "--replay --dump-scene" --headless --replay "$scratch/s.jsonl" --dump-scene /dev/stdout --at 60
headless levels levels --seed 3 --from 1 --to 300 --sequence
headless balance balance --from 1 --to 3 --runs 2 --jobs 2 --quiet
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

echo "arm64.sh: the arm64 tests passed; the level table (levels 1 to 2000), every headless command and the soak equal the x86-64 build's"
