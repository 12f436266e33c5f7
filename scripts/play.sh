#!/usr/bin/env bash
# Builds the game and starts it. Without a display it runs a short headless session.
# Extra arguments go to the zestora binary (try --help).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/ensure-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zestora
exec build/release/desktop/zestora "$@"
