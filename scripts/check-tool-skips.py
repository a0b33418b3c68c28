#!/usr/bin/env python3
"""Fails when a test looks for an outside program by itself instead of through qvtest::toolPresent.

A case that needs a tool (xmllint, sqlite3, a compiler) asks `qvtest::toolPresent`, which marks the
case skipped when the tool is missing; under CI a skip fails (tests/support/TestMain.cpp). A case
that looks the tool up itself and returns when it is missing passes without having run, and CI
cannot tell. So, in the test sources (comments left out), each of these is an offence:

- `QStandardPaths::findExecutable` (save in tests/support/TestSupport.cpp, where toolPresent is);
- a shell lookup in a string: "which ...", "command -v ...", "type -p ...", "whereis ...";
- a program's presence tested by a fixed path: `exists("/usr/bin/...")`, `QFileInfo("/bin/...")`;
- a "[ NOTE ]" printed in a case's output, the old way of saying that a part did not run;
- a program a case runs (named to toolPresent or to the tests' tool runners) that no package in
  scripts/setup.sh's PACKAGES provides (TOOL_PACKAGES below says which package does): under CI
  its cases would only ever skip.

    scripts/check-tool-skips.py [FOLDER ...]   (default: tests)

Prints every offence as path:line and exits 1 when there is one.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SUFFIXES = (".cpp", ".h", ".inc")
THE_DOOR = os.path.join("support", "TestSupport.cpp")

RULES = [
    (re.compile(r"\bfindExecutable\s*\("), "looks a program up by itself"),
    (re.compile(r"\"\s*(which|command\s+-v|type\s+-p|whereis)\s+[A-Za-z0-9_.+-]"), "asks the shell for a program"),
    (re.compile(r"\b(exists|QFileInfo|isExecutable)\s*\(\s*(QStringLiteral\s*\(\s*|QString\s*\(\s*)?\"/(usr/)?(local/)?s?bin/"),
     "tests a program's presence by its path"),
    (re.compile(r"\[\s*NOTE\s*\]"), "prints a note instead of marking the case skipped"),
]


# The package of every program the tests run; "" for what every Debian system has.
TOOL_PACKAGES = {
    "fpc": "fp-compiler", "g++": "build-essential", "gcc": "build-essential", "gfortran": "gfortran",
    "gnat": "gnat", "gnatchop": "gnat", "gnatmake": "gnat", "javac": "default-jdk-headless",
    "mcs": "mono-mcs", "pdfinfo": "poppler-utils", "php": "php-cli", "psql": "postgresql",
    "pulseaudio": "pulseaudio", "python3": "python3", "runuser": "", "sqlite3": "sqlite3",
    "unzip": "unzip", "xmllint": "libxml2-utils",
}
TOOL_NAMED = re.compile(r"\b(?:toolPresent|compiler|RunTool|runOn|runIn|tool)\s*\((?:[^,()]*,\s*)?"
                        r"(?:QStringLiteral\s*\(\s*)?\"([A-Za-z0-9_.+-]+)\"")


def setup_packages():
    """The packages scripts/setup.sh installs for every command (its PACKAGES list)."""
    with open(os.path.join(ROOT, "scripts", "setup.sh"), encoding="utf-8") as f:
        text = f.read()
    block = re.search(r"^PACKAGES=\((.*?)^\)", text, re.S | re.M)
    return set(re.sub(r"#.*", "", block.group(1)).split()) if block else set()


def strip_comments(text):
    """The text with comments blanked out, line breaks and string literals kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif text[i] == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def offences_in(text, packages):
    code = strip_comments(text)
    found = []
    for number, line in enumerate(code.split("\n"), 1):
        for pattern, what in RULES:
            if pattern.search(line):
                found.append((number, what))
        for tool in TOOL_NAMED.findall(line):
            if tool not in TOOL_PACKAGES:
                found.append((number, f"runs {tool}, which TOOL_PACKAGES in scripts/check-tool-skips.py does not list"))
            elif TOOL_PACKAGES[tool] and TOOL_PACKAGES[tool] not in packages:
                found.append((number, f"runs {tool}, whose package {TOOL_PACKAGES[tool]} is not in scripts/setup.sh's "
                                      "PACKAGES"))
    return found


def main(argv):
    folders = argv or ["tests"]
    offences = []
    packages = setup_packages()
    for folder in folders:
        top = folder if os.path.isabs(folder) else os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                path = os.path.join(dirpath, name)
                if not name.endswith(SUFFIXES) or os.path.relpath(path, top) == THE_DOOR:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for line, what in offences_in(text, packages):
                    offences.append(f"{os.path.relpath(path, top)}:{line}: {what}; ask qvtest::toolPresent, "
                                    "which marks the case skipped when the program is missing")
    for offence in offences:
        print(offence, file=sys.stderr)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
