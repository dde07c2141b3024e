#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over our sources with the compile database
# of build/; prints what it finds and exits non-zero when it finds anything.
set -euo pipefail
cd "$(dirname "$0")"
[ -f build/compile_commands.json ] || cmake -S . -B build >/dev/null
files=$(git ls-files 'Engine/*.cpp' 'Source/*.cpp' 'Programs/*.cpp')
out=$(echo "$files" | xargs -P "$(nproc)" -n 8 clang-tidy -p build --quiet 2>/dev/null | grep -E '(warning|error):' || true)
if [ -n "$out" ]; then
  echo "$out"
  exit 1
fi
echo "clang-tidy: nothing found"
