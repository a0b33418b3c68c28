#!/usr/bin/env bash
# The layer check must refuse a help-program file that reaches into Quorvane's framework, and accept
# one that stays on the platform and the runtime. Runs on a small fixture tree, never on the sources.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/cmake" "$tree/src/help/window" "$tree/src/app/core" "$tree/tests/help"
cp "$here/../cmake/Subsystems.cmake" "$tree/cmake/"
printf '#include "runtime/messages/MsgB.h"\n#include "help/window/THelpForm.h"\n' > "$tree/src/help/window/Fine.cpp"
QV_LAYERS_ROOT="$tree" python3 "$here/check-layers.py" >/dev/null
printf '#include "app/core/TApp.h"\n' > "$tree/tests/help/Reaches.cpp"
if QV_LAYERS_ROOT="$tree" python3 "$here/check-layers.py" 2>"$tree/out"; then
  echo "a help test that includes an app header passed the layer check" >&2
  exit 1
fi
grep -q "tests/help/Reaches.cpp:1: help includes app/core/TApp.h" "$tree/out"
echo "layer check refuses help reaching into app"

# The file-name codec is the path type's own: any other file that includes it is refused.
rm -f "$tree/tests/help/Reaches.cpp"
mkdir -p "$tree/src/runtime/files"
printf '#include "platform/FileNameCodec.h"\n' > "$tree/src/runtime/files/ByHand.cpp"
if QV_LAYERS_ROOT="$tree" python3 "$here/check-layers.py" 2>"$tree/out"; then
  echo "a runtime file that includes the file-name codec passed the layer check" >&2
  exit 1
fi
grep -q "src/runtime/files/ByHand.cpp:1: includes platform/FileNameCodec.h, which only" "$tree/out"
echo "layer check refuses the file-name codec outside the path type"
