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
node_dir=$top/build/web-node
mkdir -p "$node_dir"
if ! cmp -s tests/web/package.json "$node_dir/package.json" || [[ ! -d $node_dir/node_modules/puppeteer-core ]]; then
  cp tests/web/package.json "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-package-lock --no-audit --no-fund --loglevel=error)
fi
export NODE_PATH=$node_dir/node_modules
exec node bench/web/page.bench.js
