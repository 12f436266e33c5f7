#!/usr/bin/env bash
# TinyXML, libpng and zlib built for a target whose C++ library or C library is not the
# build machine's: Debian's packages hold them for this machine's g++ and glibc only.
# Nothing is kept in the repository: the sources are Debian's source packages (with
# Debian's patches applied), fetched once into build/third-party/src, and every library
# is built static into
#
#   build/third-party/<target>/{include,lib,lib/pkgconfig}
#
# (tinyxml.pc, libpng.pc and zlib.pc there, so that pkg-config and CMake's
# CMAKE_PREFIX_PATH find them before the machine's own). A second run with the same
# target and toolchain builds nothing.
#
#   scripts/third-party.sh libcxx       clang with libc++ (the libcxx preset)
#   scripts/third-party.sh wasm         Debian's emscripten (emcc, emcmake)
#   scripts/third-party.sh android --toolchain NDK/build/cmake/android.toolchain.cmake \
#       [-DANDROID_ABI=arm64-v8a] [-DANDROID_PLATFORM=android-24] [-D...]
#
# Any -DVAR=VALUE given is passed to every library's configure step. ZESTORA_JOBS sets the
# build's parallelism.
#
# `apt-get source` needs a deb-src entry. The machine's own apt sources usually have none,
# so one is made at run time from them (the same URIs, suites, components and keys, as
# deb-src) in a folder of ours, with an index of its own: the machine's apt setup and
# lists are left as they are, and no root is needed.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

usage() {
  sed -n '/^#   scripts/,/^# build/p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

target=
toolchain=
defines=()
while (($#)); do
  case "$1" in
    libcxx | wasm | android)
      [[ -z $target ]] || { echo "third-party.sh: one target at a time" >&2; exit 2; }
      target=$1 ;;
    --toolchain)
      (($# >= 2)) || { echo "third-party.sh: --toolchain needs a file" >&2; exit 2; }
      toolchain=$2; shift ;;
    --toolchain=*) toolchain=${1#--toolchain=} ;;
    -D?*=*) defines+=("$1") ;;
    -h | --help) usage ;;
    *) echo "third-party.sh: unknown argument '$1' (targets: libcxx, wasm, android)" >&2; exit 2 ;;
  esac
  shift
done
[[ -n $target ]] || usage
if [[ $target == android ]]; then
  [[ -n $toolchain ]] || { echo "third-party.sh: android needs --toolchain FILE (the NDK's android.toolchain.cmake)" >&2; exit 2; }
  [[ -f $toolchain ]] || { echo "third-party.sh: no toolchain file '$toolchain'" >&2; exit 2; }
  toolchain=$(cd "$(dirname "$toolchain")" && pwd)/$(basename "$toolchain")
elif [[ -n $toolchain ]]; then
  echo "third-party.sh: --toolchain is for android only" >&2; exit 2
fi

need() {
  local cmd=$1 pkg=$2
  command -v "$cmd" >/dev/null || {
    echo "third-party.sh: '$cmd' is missing; install it with: sudo apt-get install -y $pkg" >&2
    exit 1
  }
}
need cmake cmake
need apt-get apt
need dpkg-source dpkg-dev
case $target in
  libcxx)
    need clang clang
    need clang++ clang
    [[ -e /usr/lib/llvm-$(clang -dumpversion | cut -d. -f1)/include/c++/v1/vector || -e /usr/include/c++/v1/vector ]] || {
      echo "third-party.sh: libc++ is missing; install it with: sudo apt-get install -y libc++-dev libc++abi-dev" >&2
      exit 1
    } ;;
  wasm)
    need emcc emscripten
    need emcmake emscripten ;;
esac

jobs=${ZESTORA_JOBS:-$(nproc)}
base=$top/build/third-party
srcdir=$base/src
out=$base/$target
work=$base/build-$target
mkdir -p "$srcdir" "$out"

# --- the sources ------------------------------------------------------------------------

packages=(tinyxml libpng1.6 zlib)

# Prints the machine's apt sources as deb-src entries: deb822 stanzas (*.sources) with
# their Types turned into deb-src, one-line entries (*.list) with deb turned into deb-src.
deb_src_entries() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print
         }' "$f" >>"$1/parts/deb-src.sources"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$1/deb-src.list"
  done
}

# The source folder dpkg-source unpacked for a package, once it is there.
unpacked() {
  local dsc
  dsc=$(ls "$srcdir"/"$1"_*.dsc 2>/dev/null | sort -V | tail -n 1)
  [[ -n $dsc ]] || return 1
  local ver=${dsc##*/"$1"_}
  ver=${ver%.dsc}
  ver=${ver#*:}
  local upstream=${ver%-*}
  [[ -d $srcdir/$1-$upstream ]] || return 1
  echo "$srcdir/$1-$upstream"
}

fetch_sources() {
  local missing=() p
  for p in "${packages[@]}"; do
    unpacked "$p" >/dev/null || missing+=("$p")
  done
  ((${#missing[@]})) || return 0

  local apt
  apt=$(mktemp -d)
  trap 'rm -rf "$apt"' RETURN
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/deb-src.list"
  deb_src_entries "$apt"
  if [[ ! -s $apt/deb-src.list && ! -s $apt/parts/deb-src.sources ]]; then
    echo "third-party.sh: this machine's apt sources name no Debian archive to take source packages from" >&2
    exit 1
  fi
  local opts=(-q -o "Dir::Etc::SourceList=$apt/deb-src.list" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Dir::State::status=/var/lib/dpkg/status")
  # As root apt would hand the download to its unprivileged user, who cannot write here.
  [[ $(id -u) -ne 0 ]] || opts+=(-o APT::Sandbox::User=root)
  echo "third-party.sh: fetching the source packages ${missing[*]}"
  if ! apt-get "${opts[@]}" update >"$apt/update.log" 2>&1; then
    # One unreachable or source-less archive among several is no reason to stop:
    # whether the packages can be had is what counts, and the next step tells.
    echo "third-party.sh: warning: the source index could not be read whole:" >&2
    grep -E '^(E|W):' "$apt/update.log" >&2 || true
  fi
  if ! (cd "$srcdir" && apt-get "${opts[@]}" source "${missing[@]}") >"$apt/source.log" 2>&1; then
    cat "$apt/source.log" >&2
    echo "third-party.sh: apt-get source ${missing[*]} failed" >&2
    exit 1
  fi
  for p in "${missing[@]}"; do
    unpacked "$p" >/dev/null || { echo "third-party.sh: no unpacked source of $p in $srcdir" >&2; exit 1; }
  done
}

fetch_sources
src_tinyxml=$(unpacked tinyxml)
src_png=$(unpacked libpng1.6)
src_zlib=$(unpacked zlib)

# --- the build --------------------------------------------------------------------------

configure_args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out"
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_PREFIX_PATH="$out" -DCMAKE_FIND_ROOT_PATH="$out")
cmake_cmd=(cmake)
case $target in
  libcxx)
    configure_args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
      -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++) ;;
  wasm)
    # Linking at -O1 and above runs emscripten's JavaScript tools, which Debian keeps in
    # its shared node-modules folder; the HTML minifier is not packaged at all.
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    configure_args+=(-DCMAKE_EXE_LINKER_FLAGS=-sMINIFY_HTML=0)
    cmake_cmd=(emcmake cmake) ;;
  android)
    configure_args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain") ;;
esac
configure_args+=("${defines[@]}")

# What a library's build depends on; a library whose stamp holds the same is not rebuilt.
fingerprint() {
  local lib=$1 src=$2
  {
    echo "$lib $src"
    printf '%s\n' "${configure_args[@]}"
    [[ -z $toolchain ]] || sha256sum "$toolchain"
    case $target in
      libcxx) clang --version | head -n 1 ;;
      wasm) emcc --version 2>/dev/null | head -n 1 ;;
    esac
    sed -n '/^# --- the build/,$p' "${BASH_SOURCE[0]}"
  } | sha256sum | cut -d' ' -f1
}

build_lib() {
  local lib=$1 src=$2 cmake_src=$3
  shift 3
  local stamp=$out/.stamp-$lib
  local want
  want=$(fingerprint "$lib" "$src")
  if [[ -f $stamp && $(<"$stamp") == "$want" ]]; then
    return 0
  fi
  echo "third-party.sh: building $lib for $target from ${src##*/}"
  rm -rf "$work/$lib"
  local log=$work/$lib.log
  mkdir -p "$work"
  if ! { "${cmake_cmd[@]}" -S "$cmake_src" -B "$work/$lib" "${configure_args[@]}" "$@" &&
    cmake --build "$work/$lib" -j "$jobs" &&
    cmake --install "$work/$lib"; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "third-party.sh: building $lib for $target failed (the whole log: $log)" >&2
    exit 1
  fi
  echo "$want" >"$stamp"
}

# zlib's and TinyXML's own build files make shared libraries, examples and a zconf.h
# written into the source folder; these short ones build what we link and nothing else.
glue=$work/glue
mkdir -p "$glue/zlib" "$glue/tinyxml"
write_if_changed() { # keeps the file's time when its text is the same
  local file=$1 text
  text=$(cat)
  [[ -f $file && $(<"$file") == "$text" ]] || printf '%s\n' "$text" >"$file"
}
write_if_changed "$glue/zlib/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.13)
project(zlib C)
set(src "$src_zlib")
add_library(z STATIC
  \${src}/adler32.c \${src}/compress.c \${src}/crc32.c \${src}/deflate.c \${src}/gzclose.c
  \${src}/gzlib.c \${src}/gzread.c \${src}/gzwrite.c \${src}/infback.c \${src}/inffast.c
  \${src}/inflate.c \${src}/inftrees.c \${src}/trees.c \${src}/uncompr.c \${src}/zutil.c)
target_compile_definitions(z PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
install(TARGETS z ARCHIVE DESTINATION lib)
install(FILES \${src}/zlib.h \${src}/zconf.h DESTINATION include)
EOF
write_if_changed "$glue/tinyxml/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.13)
project(tinyxml CXX)
set(src "$src_tinyxml")
# Debian's TinyXML is built with std::string (TIXML_USE_STL, which Debian's tinyxml.h
# defines itself), so it needs no tinystr.cpp.
add_library(tinyxml STATIC \${src}/tinyxml.cpp \${src}/tinyxmlparser.cpp \${src}/tinyxmlerror.cpp)
target_compile_definitions(tinyxml PRIVATE TIXML_USE_STL)
install(TARGETS tinyxml ARCHIVE DESTINATION lib)
install(FILES \${src}/tinyxml.h DESTINATION include)
EOF

build_lib zlib "$src_zlib" "$glue/zlib"
build_lib tinyxml "$src_tinyxml" "$glue/tinyxml"
build_lib libpng "$src_png" "$src_png" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$out" -DZLIB_INCLUDE_DIR="$out/include" -DZLIB_LIBRARY="$out/lib/libz.a" \
  -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON -Dld-version-script=OFF

# pkg-config files naming what a static link needs (libpng's own puts zlib and the math
# library under Libs.private, which a plain pkg-config query leaves out).
mkdir -p "$out/lib/pkgconfig"
version_of() { local v=${1##*-}; echo "${v%.dfsg}"; }
pc() { # name, version, libs
  write_if_changed "$out/lib/pkgconfig/$1.pc" <<EOF
prefix=$out
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 built by scripts/third-party.sh for $target
Version: $2
Libs: -L\${libdir} $3
Cflags: -I\${includedir}
EOF
}
pc zlib "$(version_of "$src_zlib")" "-lz"
pc tinyxml "$(version_of "$src_tinyxml")" "-ltinyxml"
pc libpng "$(version_of "$src_png")" "-lpng16 -lz -lm"
[[ -f $out/include/png.h && -f $out/lib/libpng16.a ]] || {
  echo "third-party.sh: libpng's install left no png.h or libpng16.a in $out" >&2
  exit 1
}
echo "third-party.sh: $target's libraries are in ${out#"$top"/}"
