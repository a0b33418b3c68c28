#!/usr/bin/env python3
"""Lists the folders inside a layer that include each other both ways.

Inside a layer (src/<layer>/), each first-level folder (model/, view/, commands/ ...) should include
the folders below it and not the other way round, so that a reader can follow a direction. This
script counts, for every layer, the folder pairs where files of each folder include headers of the
other, and names the files that make each arrow.

    scripts/folder-directions.py [layer ...] [--files] [--quiet]

Prints one line per layer with the number of two-way pairs and, for each pair, the number of
include lines in each direction (with --files, the including files). The layers listed in CHECKED
below must have no two-way pair; and in every layer, `model/` includes nothing of the layer's
`view/`, `commands/`, `window/` or `dialogs/`, save the layers in MODEL_EXCEPTIONS. Either fault
exits 1, naming the files. Without layer names every layer is measured and checked; with --quiet
only the faults and the total are printed.
"""

import argparse
import collections
import os
import re
import sys

ROOT = os.environ.get("QV_LAYERS_ROOT") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
# Layers whose folders point one way; a two-way pair there fails the run.
CHECKED = {
    "app",
    "classmodel",
    "codegen",
    "diagram",
    "dictionary",
    "dicttools",
    "entrydialogs",
    "help",
    "objecttask",
    "reports",
    "requirements",
    "screen",
    "scripting",
    "shapes",
    "statemodel",
    "structured",
}
# The folders a layer's model may not include: they are above it in every layer.
ABOVE_MODEL = ("view", "commands", "window", "dialogs")
# Layers whose model/ still includes one of those folders, until their files move. Empty it as each
# layer's model stands clear of them; a layer listed here whose model is clear fails the run, so the
# list cannot outlive its reason. Every layer's model stands clear now; QV_MODEL_EXCEPTIONS (layer
# names, space-separated) gives the list for the check's own fixture.
MODEL_EXCEPTIONS = set(os.environ.get("QV_MODEL_EXCEPTIONS", "").split())


def folder_of(layer, path_in_src):
    """The first-level folder of a path under src/<layer>/, or '.' for the layer's own files."""
    parts = path_in_src.split("/")
    if len(parts) < 2 or parts[0] != layer:
        return None
    return parts[1] if len(parts) > 2 else "."


def arrows(layer):
    """{(from_folder, to_folder): [files]} for the includes inside one layer."""
    found = collections.defaultdict(list)
    top = os.path.join(ROOT, "src", layer)
    for dirpath, _, files in os.walk(top):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            source = folder_of(layer, os.path.relpath(path, os.path.join(ROOT, "src")).replace(os.sep, "/"))
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = folder_of(layer, match.group(1))
                    if target is None or target == source or "." in (source, target):
                        continue
                    found[(source, target)].append(os.path.relpath(path, ROOT))
    return found


def two_way_pairs(found):
    pairs = []
    for (a, b) in found:
        if a < b and (b, a) in found:
            pairs.append((a, b))
    return sorted(pairs)


def model_reaches_up(found):
    """The files of model/ that include a folder above the model, as (folder, file) pairs."""
    return sorted(
        (target, path) for (source, target), paths in found.items() if source == "model" and target in ABOVE_MODEL
        for path in set(paths)
    )


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("layers", nargs="*")
    parser.add_argument("--files", action="store_true")
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    layers = args.layers or sorted(
        d for d in os.listdir(os.path.join(ROOT, "src")) if os.path.isdir(os.path.join(ROOT, "src", d))
    )
    failed = False
    total = 0
    for layer in layers:
        found = arrows(layer)
        pairs = two_way_pairs(found)
        total += len(pairs)
        reaching = model_reaches_up(found)
        if reaching and layer not in MODEL_EXCEPTIONS:
            failed = True
            for target, path in reaching:
                print(f"{path}: the model of {layer} includes its {target}/")
        elif not reaching and layer in MODEL_EXCEPTIONS:
            failed = True
            print(f"{layer}: its model/ includes none of {', '.join(ABOVE_MODEL)}; take it off MODEL_EXCEPTIONS")
        if not pairs or (args.quiet and layer not in CHECKED):
            continue
        print(f"{layer}: {len(pairs)} folder pair(s) include each other")
        for a, b in pairs:
            print(f"  {a} -> {b}: {len(found[(a, b)])}, {b} -> {a}: {len(found[(b, a)])}")
            if args.files:
                for path in sorted(set(found[(a, b)])):
                    print(f"    {a} -> {b}: {path}")
                for path in sorted(set(found[(b, a)])):
                    print(f"    {b} -> {a}: {path}")
        if layer in CHECKED:
            failed = True
            print(f"  {layer} is checked: its folders must point one way")
    print(f"total: {total} two-way folder pair(s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
