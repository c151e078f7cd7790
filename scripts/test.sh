#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Window tests need a display: without one the suite runs on a virtual screen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
run_ctest() {
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export -f run_ctest
  xvfb-run -a -s "-screen 0 1600x1200x24" bash -c run_ctest
else
  run_ctest
fi
