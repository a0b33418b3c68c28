#!/usr/bin/env python3
"""Fails when the code reaches upwards through the layers.

The layers are `platform`, then the subsystems in the order of QV_SUBSYSTEMS in
cmake/Subsystems.cmake. A file under src/<layer>/ may include headers of its own layer and of lower
ones only (platform includes none of the subsystems), and never a program's code under apps/. The
tests of a layer (tests/<layer>/) likewise include, and their program links, only that layer and
lower ones. A few headers are private to named files (PRIVATE_HEADERS).

    scripts/check-layers.py [--build-dir DIR]

With a configured build folder (default: build, when it holds build.ninja) the test programs' link
lines are checked as well. Prints every offence and exits 1 when there is one.
"""

import argparse
import os
import re
import sys

# QV_LAYERS_ROOT points the check at another tree (the layer check's own test uses a fixture).
ROOT = os.environ.get("QV_LAYERS_ROOT") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
# Layers that stand apart from the ones below them: the help program builds on these only.
ONLY_REACHES = {"help": {"platform", "runtime", "help"}}
# Headers only some files may include: the file-name codec stands behind platform::FilePath, so
# that a path crosses to text or Qt through the type and nowhere by hand.
PRIVATE_HEADERS = {
    "platform/FileNameCodec.h": {"src/platform/FilePath.cpp", "src/platform/FileNameText.cpp",
                                 "tests/platform/FileNameTextTest.cpp"},
}


def layer_order():
    with open(os.path.join(ROOT, "cmake", "Subsystems.cmake"), encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"set\(\s*QV_SUBSYSTEMS\s+([^)]*)\)", text)
    if not match:
        sys.exit("check-layers: QV_SUBSYSTEMS not found in cmake/Subsystems.cmake")
    names = re.sub(r"#[^\n]*", "", match.group(1)).split()
    return {name: rank for rank, name in enumerate(["platform"] + names)}


def program_folders():
    apps = os.path.join(ROOT, "apps")
    if not os.path.isdir(apps):
        return set()
    return {d for d in os.listdir(apps) if os.path.isdir(os.path.join(apps, d))}


def source_files(folder):
    for dirpath, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, name)


def check_includes(top, ranks, programs):
    """Offences of the files under <top>/<layer>/ for every layer folder that exists."""
    offences = []
    for layer, rank in ranks.items():
        folder = os.path.join(ROOT, top, layer)
        if not os.path.isdir(folder):
            continue
        for path in source_files(folder):
            rel = os.path.relpath(path, ROOT)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    first = match.group(1).split("/", 1)[0]
                    allowed = PRIVATE_HEADERS.get(match.group(1))
                    if allowed is not None and rel not in allowed:
                        offences.append(f"{rel}:{number}: includes {match.group(1)}, which only "
                                        + ", ".join(sorted(allowed)) + " may include")
                    if first in ranks and ranks[first] > rank:
                        offences.append(f"{rel}:{number}: {layer} includes {match.group(1)} "
                                        f"of the higher layer {first}")
                    elif first in ranks and layer in ONLY_REACHES and first not in ONLY_REACHES[layer]:
                        offences.append(f"{rel}:{number}: {layer} includes {match.group(1)} "
                                        f"of {first}, which it does not build on")
                    elif first in programs and first not in ranks:
                        offences.append(f"{rel}:{number}: {layer} includes {match.group(1)} "
                                        f"of the program {first}")
    return offences


def check_test_links(build_dir, ranks):
    """Offences of the test programs' link lines in a configured Ninja build folder."""
    ninja = os.path.join(build_dir, "build.ninja")
    offences = []
    with open(ninja, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    target = None
    for line in lines:
        match = re.match(r"build (?:\S*/)?test_(\w+)(?:\.exe)?: CXX_EXECUTABLE_LINKER", line)
        if match:
            target = match.group(1)
        elif not line.startswith(" "):
            target = None
        if target is None or target not in ranks:
            continue
        for lib in sorted(set(re.findall(r"libqv_(\w+)\.(?:a|so)\b", line))):
            if lib in ranks and ranks[lib] > ranks[target]:
                offences.append(f"test_{target} links qv_{lib} of a higher layer")
            elif lib in ranks and target in ONLY_REACHES and lib not in ONLY_REACHES[target]:
                offences.append(f"test_{target} links qv_{lib}, which it does not build on")
    return sorted(set(offences))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", help="configured Ninja build folder whose link lines to check")
    args = parser.parse_args()

    ranks = layer_order()
    programs = program_folders()
    offences = check_includes("src", ranks, programs) + check_includes("tests", ranks, programs)

    build_dir = args.build_dir or os.path.join(ROOT, "build")
    if os.path.isfile(os.path.join(build_dir, "build.ninja")):
        offences += check_test_links(build_dir, ranks)
    elif args.build_dir:
        offences.append(f"{args.build_dir}: no build.ninja (configure with -G Ninja first)")

    for offence in offences:
        print(offence, file=sys.stderr)
    if offences:
        print(f"check-layers: {len(offences)} offence(s); the order is "
              + " < ".join(sorted(ranks, key=ranks.get)), file=sys.stderr)
        return 1
    print("check-layers: every layer reaches only downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
