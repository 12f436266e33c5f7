#!/usr/bin/env bash
# The game built and tested with clang and libc++ (the C++ library of the phone's
# toolchain and of the browser build) instead of g++ and libstdc++, under the address
# and undefined-behaviour sanitizers: the CMake preset `libcxx`. The game code is
# optimised (-O1) so that the sanitized replays of the same-game table stay quick; the
# tests' own sources are not (their compile is most of the build's time). The C++ libraries it links must be built with libc++ too: TinyXML (with
# libpng and zlib) by scripts/third-party.sh, GoogleTest from Debian's source in
# /usr/src/googletest, both into build/third-party/libcxx, once. The benchmarks are
# left out (Debian's Google Benchmark is built for libstdc++). The tests include the
# same-game table: the recorded sessions replay to the x86-64 release build's game.
#
#   scripts/libcxx.sh
#
# ZESTORA_JOBS sets the build's parallelism (default: the cores).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/ensure-packages.sh
jobs=${ZESTORA_JOBS:-$(nproc)}
export ZESTORA_JOBS=$jobs

bash scripts/third-party.sh libcxx
prefix=$top/build/third-party/libcxx
if [[ ! -f $prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
  echo "libcxx.sh: building GoogleTest with libc++"
  gtest=$top/build/third-party/build-libcxx/googletest
  cmake -S /usr/src/googletest -B "$gtest" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
    -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DCMAKE_POSITION_INDEPENDENT_CODE=ON >/dev/null
  cmake --build "$gtest" -j "$jobs" >/dev/null
  cmake --install "$gtest" >/dev/null
fi

cmake --preset libcxx >/dev/null
cmake --build --preset libcxx -j "$jobs"
ctest --preset libcxx -j "$jobs"
file build/libcxx/native/libzestora.so
echo "libcxx.sh: the clang and libc++ build passed its tests, the same-game table among them"
