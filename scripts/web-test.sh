#!/usr/bin/env bash
# The page's tests in headless Chromium: builds the page (scripts/web.sh) and the
# desktop binary the tests compare it with, installs puppeteer-core at the version
# tests/web/package.json pins (into build/web-node, without a lock file), and runs
# tests/web/*.test.js with node's test runner; then the same-game table on the page
# (scripts/same-game.sh scripts/zestora-web).
#
#   scripts/web-test.sh [--test-name-pattern=TEXT]   extra arguments go to node --test
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${ZESTORA_JOBS:-$(nproc)}

ZESTORA_JOBS=$jobs bash scripts/web.sh
cmake --build --preset release -j "$jobs" --target zestora

node_dir=$top/build/web-node
mkdir -p "$node_dir"
if ! cmp -s tests/web/package.json "$node_dir/package.json" || [[ ! -d $node_dir/node_modules/puppeteer-core ]]; then
  cp tests/web/package.json "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-package-lock --no-audit --no-fund --loglevel=error)
fi
export NODE_PATH=$node_dir/node_modules
node --test --test-concurrency=1 "$@" tests/web/
ZESTORA_JOBS=$jobs bash scripts/same-game.sh scripts/zestora-web
