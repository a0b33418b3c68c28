#!/usr/bin/env python3
"""Fails when the code uses one of Qt's keyword macros as a name of its own.

Qt defines `slots`, `signals`, `emit`, `foreach` and `forever` as macros. A file that does not
include a Qt header may name a variable `slots` and build; the same file fails once the
precompiled headers (-DQV_PCH=ON) put Qt's headers in front of every file. This check holds every
build option to the same rule without building the tree twice:

- `slots` only in `public slots`, `protected slots` and `private slots`;
- `signals` only as the access label `signals:`;
- `emit` only in front of the signal it emits (a name or a member access);
- `foreach` and `forever` never (range-for and `for (;;)` say the same without a macro).

Comments and string and character literals are left out.

    scripts/check-qt-keywords.py [FOLDER ...]   (default: src apps tests bench fuzz)

Prints every offence as path:line and exits 1 when there is one.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIXES = (".cpp", ".h", ".inc")
WORD = re.compile(r"\b(slots|signals|emit|foreach|forever)\b")


def strip_comments_and_literals(text):
    """The text with comments and literals blanked out, line breaks kept (so lines still count)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 or open_paren < 0 else end + len(delimiter) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            # A digit separator (1'000) is no literal.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def offences_in(text):
    code = strip_comments_and_literals(text)
    found = []
    for match in WORD.finditer(code):
        word = match.group(1)
        before = code[:match.start()].rstrip()
        after = code[match.end():].lstrip(" \t")
        if word == "slots" and re.search(r"\b(public|protected|private)$", before):
            continue
        if word == "signals" and after.startswith(":") and not after.startswith("::"):
            continue
        if word == "emit" and re.match(r"[A-Za-z_]", after):
            continue
        found.append((code.count("\n", 0, match.start()) + 1, word))
    return found


def main(argv):
    folders = argv or ["src", "apps", "tests", "bench", "fuzz"]
    offences = []
    for folder in folders:
        top = folder if os.path.isabs(folder) else os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for line, word in offences_in(text):
                    offences.append(f"{os.path.relpath(path, ROOT)}:{line}: '{word}' is a Qt keyword macro; "
                                    "name it otherwise")
    for offence in offences:
        print(offence, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
