#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Window tests need a display: without one the suite runs on a virtual screen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest_command=(ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1600x1200x24" "${ctest_command[@]}"
else
  "${ctest_command[@]}"
fi
