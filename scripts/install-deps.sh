#!/usr/bin/env bash
# Installs the Debian 12 packages Korvelin needs to build, run and test.
# Only what is missing is installed; running it again is cheap.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  file                       # the Debian package's dependency scan (cpack -G DEB)
  libwxgtk3.2-dev            # the window
  libgmp-dev                 # exact rationals (gmpxx)
  libmpfr-dev                # high-precision references in the tests
  libeigen3-dev              # eigenvalues of companion matrices, the step response's matrix exponential
  libboost-dev               # Boost.Math (elliptic functions, root bracketing)
  libcli11-dev               # command line
  nlohmann-json3-dev         # design files
  libgtest-dev libgmock-dev  # unit tests
  libexpat1-dev              # the tests check that written SVG drawings parse
  libbenchmark-dev           # benchmarks
  ngspice                    # simulation tests
  xvfb xauth x11-utils       # window tests without a desktop
  fonts-dejavu-core          # a font for the window under Xvfb
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "Packages are missing and this user is not root and has no sudo: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
