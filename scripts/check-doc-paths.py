#!/usr/bin/env python3
"""Checks that the repository paths the front doors name exist, so that the maps stay true.

A path is a word in backticks, in a fenced code block or in a Markdown link target that starts
with one of the repository's top folders (src/, apps/, tests/, bench/, fuzz/, data/, docs/,
scripts/, cmake/) and holds a "/". A link target is read relative to the file that holds it.
A placeholder (`<layer>`, `*`, `...`) stands for any name: the path is checked up to the folder
before it. A file named without its extension (a header and source pair, a benchmark or test
named by its class) is found when a file of that name with any extension exists. In a table row
that starts with a folder (the folder table), every sub-folder the row names in backticks
(`model/`) must lie in that folder. Folders that only a run makes (RUN_OUTPUT) are not looked for.

Usage: check-doc-paths.py [file.md ...]   (default: README.md, docs/ARCHITECTURE.md,
docs/FEATURES.md, docs/BUILD.md and docs/subsystems/*.md)
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOP_FOLDERS = ("src", "apps", "tests", "bench", "fuzz", "data", "docs", "scripts", "cmake")
# Folders the fuzz runs and the builds make; a document may name them though no tree holds them.
RUN_OUTPUT = ("fuzz/out",)

PATH_WORD = re.compile(r"^(?:\./)?(?:%s)/\S*" % "|".join(TOP_FOLDERS))
BACKTICKS = re.compile(r"`([^`\n]+)`")
LINK = re.compile(r"\]\(([^)\s]+)\)")
TRAILING = ".,;:)\"'"
TABLE_ROW = re.compile(r"^\|\s*`([^`]+/)`\s*\|")
SUB_FOLDER = re.compile(r"^[\w-]+/$")


def exists(path):
    if path.exists():
        return True
    # A name without extension stands for its files (TMultiDoc for TMultiDoc.h and .cpp).
    return not path.suffix and path.parent.is_dir() and any(path.parent.glob(path.name + ".*"))


def default_files():
    files = [ROOT / "README.md", ROOT / "docs/ARCHITECTURE.md", ROOT / "docs/FEATURES.md", ROOT / "docs/BUILD.md"]
    files += sorted((ROOT / "docs/subsystems").glob("*.md"))
    return files


def concrete_part(path):
    """The path up to the first component that is a placeholder; None when nothing is left."""
    parts = path.split("/")
    kept = []
    for part in parts:
        if any(mark in part for mark in ("<", "*", "...", "{", "$")):
            return "/".join(kept) if kept else None
        kept.append(part)
    return path


def candidates(text):
    """(line number, word, relative-to-file) for every path the text names."""
    in_code = False
    for number, line in enumerate(text.split("\n"), start=1):
        if line.lstrip().startswith("```"):
            in_code = not in_code
            continue
        words = []
        if in_code:
            words += line.split()
        else:
            for span in BACKTICKS.findall(line):
                words += span.split()
        for word in words:
            word = word.strip("(").rstrip(TRAILING)
            if PATH_WORD.match(word):
                yield number, word, False
        row = TABLE_ROW.match(line) if not in_code else None
        if row and PATH_WORD.match(row.group(1)) and "<" not in row.group(1):
            for span in BACKTICKS.findall(line)[1:]:
                if SUB_FOLDER.match(span):
                    yield number, row.group(1) + span, False
        if not in_code:
            for target in LINK.findall(line):
                if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                    continue
                yield number, target.split("#")[0], True


def check(files):
    missing = []
    for file in files:
        text = file.read_text(encoding="utf-8")
        for number, word, relative in candidates(text):
            path = concrete_part(word[2:] if word.startswith("./") else word)
            if not path or any(path == out or path.startswith(out + "/") for out in RUN_OUTPUT):
                continue
            base = file.parent if relative else ROOT
            if not exists(base / path):
                missing.append("%s:%d: %s" % (file.relative_to(ROOT), number, word))
    return missing


def main(argv):
    files = [pathlib.Path(arg).resolve() for arg in argv[1:]] or default_files()
    missing = check(files)
    for line in missing:
        print("no such path: " + line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
