#!/usr/bin/env bash
# Formats every tracked C++ file under src apps tests bench fuzz in place, as .clang-format says
# (scripts/check-format.sh checks it). With file names, formats only those.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if (($#)); then
  "$CLANG_FORMAT" --style=file -i "$@"
else
  git ls-files -z -- 'src/*.cpp' 'src/*.h' 'apps/*.cpp' 'apps/*.h' 'tests/*.cpp' 'tests/*.h' \
      'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' |
    xargs -0 -r -n 50 "$CLANG_FORMAT" --style=file -i
fi
