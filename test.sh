#!/usr/bin/env bash
# Builds everything into build/ and runs every test with ctest.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source Tools/deps.sh
cvn_install_deps
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCVN_WERROR=${CVN_WERROR:-OFF} >/dev/null
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300
