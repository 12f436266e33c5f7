#!/usr/bin/env bash
# Writes the layout files of the menu and board tests (tests/*/layouts/*.layout) anew
# from what the game draws now; review the change with `git diff tests`.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
for arg in "$@"; do
  echo "update-layouts.sh: unknown option '$arg' (it takes none)" >&2
  exit 2
done
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zestora_tests >/dev/null
ZESTORA_UPDATE_LAYOUTS=1 build/release/tests/zestora_tests --gtest_brief=1
git status --short -- tests
