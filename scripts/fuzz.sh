#!/usr/bin/env bash
# Builds the engine's fuzz target with clang (libFuzzer, address and
# undefined-behaviour sanitizers) into build-fuzz/ and runs it on a copy of
# the seed corpus for the given number of seconds (default 900).
# Not part of the test command.
#
# -timeout=300: the slowest designs the engine accepts (elliptic ladders near
# their order limit) take one to two minutes under the sanitizers on a busy
# machine; they are reported as slow units (over 1 s), and only a unit past
# five minutes ends the run as a hang. -close_fd_mask=1 drops the engine's
# standard output (the poles and values of every design); libFuzzer's reports
# go to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-900}"
bash scripts/install-deps.sh
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # The package lists may be missing or old when install-deps.sh had nothing to do.
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
cmake -S . -B build-fuzz -DKORVELIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j "$(nproc)" --target korvelin-fuzz
mkdir -p build-fuzz/corpus build-fuzz/findings
cp -n fuzz/corpus/* build-fuzz/corpus/
cd build-fuzz/bin
exec ./korvelin-fuzz ../corpus -max_total_time="$seconds" -timeout=300 -rss_limit_mb=4096 \
  -report_slow_units=1 -close_fd_mask=1 -artifact_prefix=../findings/ -print_final_stats=1
