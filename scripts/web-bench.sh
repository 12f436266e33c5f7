#!/usr/bin/env bash
# The page's figures in headless Chromium (bench/web/page.bench.js): its first frame
# after the page starts loading and frame() in a busy level. Builds what it needs as
# scripts/web-test.sh does. ZESTORA_BENCH_LOADS and ZESTORA_BENCH_FRAMES set how many
# loads and frames are measured (default 5 and 600).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${ZESTORA_JOBS:-$(nproc)}

ZESTORA_JOBS=$jobs bash scripts/web.sh >/dev/null
cmake --build --preset release -j "$jobs" --target zestora >/dev/null
NODE_PATH=$(bash scripts/web-node.sh)
export NODE_PATH
exec node bench/web/page.bench.js
