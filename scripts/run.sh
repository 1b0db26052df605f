#!/usr/bin/env bash
# Opens the window when a display is there, otherwise walks the tour into build/tour/.
set -euo pipefail
bin=$1
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
mkdir -p build/tour
"$bin" --headless --tour build/tour
echo "No display: the tour's pictures are in build/tour/"
