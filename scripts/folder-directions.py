#!/usr/bin/env python3
"""Lists the folders inside a layer that include each other both ways.

Inside a layer (src/<layer>/), each first-level folder (model/, view/, commands/ ...) should include
the folders below it and not the other way round, so that a reader can follow a direction. This
script counts, for every layer, the folder pairs where files of each folder include headers of the
other, and names the files that make each arrow.

    scripts/folder-directions.py [layer ...] [--files]

Prints one line per layer with the number of two-way pairs and, for each pair, the number of
include lines in each direction (with --files, the including files). Exits 0: it measures; the
layers it checks strictly are listed in CHECKED below, and a two-way pair in one of them exits 1.
"""

import argparse
import collections
import os
import re
import sys

ROOT = os.environ.get("QV_LAYERS_ROOT") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
# Layers whose folders already point one way; a two-way pair there fails the run.
CHECKED = set()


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("layers", nargs="*")
    parser.add_argument("--files", action="store_true")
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
        if not pairs:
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
    print(f"total: {total} two-way folder pair(s)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
