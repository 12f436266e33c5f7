#!/usr/bin/env bash
# The page's tests in headless Chromium: builds the page (scripts/web.sh) and the
# desktop binary the tests compare it with, installs puppeteer-core at the version
# tests/web/package.json pins (into build/web-node, without a lock file), and runs
# tests/web/*.test.js with node's test runner. With --same-game it then replays the
# same-game table in the page too (scripts/same-game.sh scripts/zestora-web: three
# minutes on two cores; scripts/test.sh asks for it).
#
#   scripts/web-test.sh [--same-game] [--test-name-pattern=TEXT]   others go to node --test
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${ZESTORA_JOBS:-$(nproc)}
same_game=0
node_args=()
for arg in "$@"; do
  if [[ $arg == --same-game ]]; then same_game=1; else node_args+=("$arg"); fi
done

ZESTORA_JOBS=$jobs bash scripts/web.sh
cmake --build --preset release -j "$jobs" --target zestora

NODE_PATH=$(bash scripts/web-node.sh)
export NODE_PATH
node --test --test-concurrency=1 "${node_args[@]+"${node_args[@]}"}" tests/web/
if ((same_game)); then
  ZESTORA_JOBS=$jobs bash scripts/same-game.sh scripts/zestora-web
fi
