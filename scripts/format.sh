#!/usr/bin/env bash
# Checks every tracked C/C++ source against the root .clang-format with clang-format 14 (the one of
# Debian 12; other versions format differently); exits non-zero and names the lines on any deviation.
# `scripts/format.sh --fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
mode=(--dry-run --Werror)
[ "${1:-}" = --fix ] && mode=(-i)
git ls-files -z -- '*.c' '*.cpp' '*.h' | xargs -0 -r -P "${JOBS:-$(nproc)}" -n 20 clang-format-14 "${mode[@]}"
echo "clang-format: all sources formatted"
