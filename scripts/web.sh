#!/usr/bin/env bash
# Builds the page into build/web: index.html, zestora.js, zestora.wasm and zestora.data
# (the content). The content is drawn by the native build's generator (build/release),
# TinyXML, libpng and zlib are built for WebAssembly by scripts/third-party.sh, and the
# game with Debian's emscripten (build/web-build); a second run rebuilds only what
# changed.
#
#   scripts/web.sh                  build
#   scripts/web.sh --serve [PORT]   build, then serve build/web on 127.0.0.1 (default 8080)
#
# ZESTORA_JOBS sets the build's parallelism (default: the cores).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

serve=0
port=8080
while (($#)); do
  case "$1" in
    --serve)
      serve=1
      if (($# >= 2)) && [[ $2 =~ ^[0-9]+$ ]]; then
        port=$2
        shift
      fi ;;
    -h | --help) sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done
if ((port < 1 || port > 65535)); then
  echo "web.sh: the port $port is not one from 1 to 65535" >&2
  exit 2
fi

jobs=${ZESTORA_JOBS:-$(nproc)}
bash scripts/ensure-packages.sh
bash scripts/ensure-packages.sh scripts/web-packages.txt

# The content generator runs on this machine.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target zestora_contentgen zestora_content
ZESTORA_JOBS=$jobs bash scripts/third-party.sh wasm

# emcc's JavaScript tools load acorn and friends from Debian's shared node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
third=$top/build/third-party/wasm
if [[ ! -f build/web-build/CMakeCache.txt ]]; then
  emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=MinSizeRel -DZESTORA_WERROR=ON \
    -DCMAKE_PREFIX_PATH="$third" -DCMAKE_FIND_ROOT_PATH="$third" \
    -DZESTORA_HOST_CONTENTGEN="$top/build/release/tools/contentgen/zestora_contentgen" \
    -DZESTORA_CONTENT_FONT="$(grep -m1 '^ZESTORA_CONTENT_FONT:' build/release/CMakeCache.txt | cut -d= -f2-)" >/dev/null
fi
cmake --build build/web-build -j "$jobs" --target zestora_page

mkdir -p build/web
for f in index.html zestora.js zestora.wasm zestora.data; do
  cp -p "build/web-build/page/$f" "build/web/$f"
done
wasm=$(stat -c %s build/web/zestora.wasm)
js=$(stat -c %s build/web/zestora.js)
gz=$(gzip -9 -c build/web/zestora.wasm | wc -c)
echo "web.sh: build/web: zestora.wasm $wasm bytes ($gz gzipped), zestora.js $js bytes"

if ((serve)); then
  echo "web.sh: serving build/web on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
fi
