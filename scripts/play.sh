#!/usr/bin/env bash
# Builds the game and starts it in a window. On a machine without a display (neither
# DISPLAY nor WAYLAND_DISPLAY set) it says so and runs a short headless session
# instead, which writes a screenshot and prints where. Extra arguments go to the
# zestora binary (try --help).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/ensure-packages.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zestora
binary="$top/build/release/desktop/zestora"

# Without arguments the game opens on its main menu, as on the phone.
# `scripts/play.sh --play --mode 2 --level 5` starts straight in a level instead.

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$binary" "$@"
fi

shot="$top/build/release/zestora-screenshot.png"
echo "play.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game"
echo "play.sh: runs headless for 5 simulated seconds instead and takes a screenshot at 4 s."
status=0
"$binary" --headless --seconds 5 --screenshot "$shot" --at 4 "$@" || status=$?
if ((status == 0)); then
  echo "play.sh: the screenshot is $shot"
fi
exit "$status"
