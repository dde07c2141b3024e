#!/usr/bin/env bash
# Reformats every C++ file of the tree in the house style (.clang-format).
set -euo pipefail
cd "$(dirname "$0")"
git ls-files -co --exclude-standard -- '*.h' '*.cpp' | grep -v '^build' | xargs -r clang-format -i
