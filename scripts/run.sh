#!/usr/bin/env bash
# Installs what is missing, builds, and opens the Korvelin window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
Korvelin is built, but it is a desktop program and needs a desktop session:
no DISPLAY is set here. Run this command from a desktop session, or start the
window on a virtual screen:
  xvfb-run -a $(pwd)/build/bin/korvelin
Without a window, build/bin/korvelin-cli designs filters from the command line
(see build/bin/korvelin-cli --help).
MSG
  exit 1
fi
exec build/bin/korvelin "$@"
