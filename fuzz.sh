#!/usr/bin/env bash
# Runs one fuzz target with libFuzzer: ./fuzz.sh NAME SECONDS. NAME is a Fuzz/FuzzNAME.cpp in
# lower case: ini, textdecode, level, obj, material, picture, wav, ogg, version, settings,
# letters, script, warp, spots, seen, deck.
# New inputs go to a scratch folder; copy one that found a fault into Fuzz/corpus/NAME.
set -euo pipefail
cd "$(dirname "$0")"
name=${1:?usage: ./fuzz.sh NAME SECONDS}
seconds=${2:-60}
source Tools/deps.sh
cvn_install_deps clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCVN_FUZZ=ON -DCVN_BENCH=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "fuzz_$name"
mkdir -p "build-fuzz/new-$name"
exec "build-fuzz/Fuzz/fuzz_$name" -max_total_time="$seconds" "build-fuzz/new-$name" "Fuzz/corpus/$name"
