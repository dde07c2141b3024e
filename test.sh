#!/usr/bin/env bash
# Builds everything and runs every test with ctest, twice: a plain build in
# build/ and one with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/. Exits non-zero on any failure, a leak or undefined behaviour.
# CVN_WERROR=ON turns warnings in our code into errors; CVN_SKIP_ASAN=1 runs
# the plain suite only.
set -euo pipefail
cd "$(dirname "$0")"
source Tools/deps.sh
cvn_install_deps
jobs=$(nproc)
werror=${CVN_WERROR:-OFF}

echo "== plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCVN_WERROR="$werror" >/dev/null
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

if [ "${CVN_SKIP_ASAN:-0}" != 1 ]; then
  echo "== sanitized build"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCVN_SANITIZE=ON -DCVN_BENCH=OFF -DCVN_WERROR="$werror" >/dev/null
  cmake --build build-asan --parallel "$jobs"
  # intercept_tls_get_addr=0: the GL driver loads and unloads libraries whose dynamic TLS
  # records LeakSanitizer then reads at exit and crashes on (depending on where the
  # build lives); leaks are still found, the driver's thread-local blocks are not scanned.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 600
fi
