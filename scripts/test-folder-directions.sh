#!/usr/bin/env bash
# The folder-direction check must pass a layer whose folders point one way, and refuse a checked
# layer with two folders that include each other, a model that includes its view, and an exception
# that no longer has a reason. Runs on a small fixture tree, never on the sources.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
check() { QV_LAYERS_ROOT="$tree" python3 "$here/folder-directions.py" >"$tree/out" 2>&1; }
excepting() { QV_MODEL_EXCEPTIONS="$1" QV_LAYERS_ROOT="$tree" python3 "$here/folder-directions.py" >"$tree/out" 2>&1; }
refused() {
  if check; then
    echo "the folder-direction check passed $1" >&2
    exit 1
  fi
  grep -q "$2" "$tree/out" || { echo "no \"$2\" in:" >&2; cat "$tree/out" >&2; exit 1; }
}
mkdir -p "$tree/src/diagram/model" "$tree/src/diagram/view" "$tree/src/diagram/commands" \
  "$tree/src/dictionary/model" "$tree/src/dictionary/view"
printf '#include "diagram/model/TMultiDoc.h"\n' > "$tree/src/diagram/view/TMultiView.cpp"
printf '#include "diagram/view/TMultiView.h"\n' > "$tree/src/diagram/commands/TMultiCmd.cpp"
check || { echo "the folder-direction check refused a layer that points one way:" >&2; cat "$tree/out" >&2; exit 1; }

printf '#include "diagram/commands/TMultiCmd.h"\n' > "$tree/src/diagram/view/Back.cpp"
refused "two folders of a checked layer that include each other" "diagram is checked"
rm "$tree/src/diagram/view/Back.cpp"

printf '#include "diagram/view/TMultiView.h"\n' > "$tree/src/diagram/model/Up.cpp"
refused "a model that includes its view" "src/diagram/model/Up.cpp: the model of diagram includes its view/"
rm "$tree/src/diagram/model/Up.cpp"

# A listed exception lets its model reach up; once its model is clear, the listing is refused.
printf '#include "dictionary/view/TDictView.h"\n' > "$tree/src/dictionary/model/TDictDoc.cpp"
refused "a model of an unlisted layer that includes its view" "src/dictionary/model/TDictDoc.cpp: the model of dictionary"
excepting dictionary || { echo "the folder-direction check refused a listed exception:" >&2; cat "$tree/out" >&2; exit 1; }
rm "$tree/src/dictionary/model/TDictDoc.cpp"
if excepting dictionary; then echo "the folder-direction check passed an exception whose model is clear" >&2; exit 1; fi
grep -q "dictionary: its model/ includes none of" "$tree/out" || { cat "$tree/out" >&2; exit 1; }
echo "folder-direction check refuses folders that include each other and a model that reaches up"
