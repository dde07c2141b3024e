#!/usr/bin/env bash
# Builds the game into build/ and starts it on the hill. Switches go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source Tools/deps.sh
cvn_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target corvellin
exec build/corvellin "$@"
