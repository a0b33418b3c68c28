#!/usr/bin/env bash
# Checks that every tracked C++ file under src apps tests bench fuzz is formatted as .clang-format
# says; prints each difference and exits non-zero when there is one. scripts/format.sh applies it.
# The style was tuned with clang-format 14 (Debian 12); CLANG_FORMAT names another binary.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
command -v "$CLANG_FORMAT" >/dev/null || { echo "check-format: $CLANG_FORMAT not found" >&2; exit 2; }
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'apps/*.cpp' 'apps/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' |
  xargs -0 -r -n 50 -P "$(nproc)" "$CLANG_FORMAT" --style=file --dry-run -Werror || {
    echo "check-format: files differ from .clang-format; run scripts/format.sh" >&2
    exit 1
  }
echo "check-format: every file is formatted"
