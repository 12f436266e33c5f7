#!/usr/bin/env bash
# The page tests' and benchmarks' node modules: puppeteer-core at the version
# tests/web/package.json pins, installed into build/web-node (without a lock file) when
# missing or when the pin changed. Prints the folder to give NODE_PATH.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
node_dir=$top/build/web-node
mkdir -p "$node_dir"
if ! cmp -s "$top/tests/web/package.json" "$node_dir/package.json" || [[ ! -d $node_dir/node_modules/puppeteer-core ]]; then
  cp "$top/tests/web/package.json" "$node_dir/package.json"
  (cd "$node_dir" && npm install --no-package-lock --no-audit --no-fund --loglevel=error >&2)
fi
echo "$node_dir/node_modules"
