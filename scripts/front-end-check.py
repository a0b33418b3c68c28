#!/usr/bin/env python3
"""Runs a second compiler's front end over every unit of a configured build folder.

    scripts/front-end-check.py BUILD_DIR [--jobs N]

BUILD_DIR is configured with the compiler to check (CI: gcc, with warnings as errors and the
libraries and tests in batches of sixteen). The script first runs the folder's moc and resource
steps (the `*_autogen` targets and the generated sources its units compile), then compiles every
unit of compile_commands.json with `-fsyntax-only`: parsing, name lookup, overload resolution,
template instantiation and the front end's warnings, with no code generated. That is where the two
compilers part (an ambiguous call one of them accepts, a capture one calls unused, a `struct` the
other declared `class`), at a fraction of a build's cost.

Files that a program of ours writes at build time (the tool bar's pictures) would need that program
built with this compiler: configure the folder with -DQV_TOOL_PICTURES_FROM=<the file another folder
made> instead.
Exit status 1 when any unit fails; the CPU-seconds used are printed either way.
"""

import argparse
import json
import os
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

def generated_inputs(build_dir, entries):
    """The ninja targets that make what the units need: moc output and generated sources."""
    listing = subprocess.run(["ninja", "-C", build_dir, "-t", "targets", "all"], check=True,
                             capture_output=True, text=True).stdout
    targets = []
    for line in listing.splitlines():
        name = line.split(":", 1)[0]
        if name.endswith("_autogen") and "/" not in name:
            targets.append(name)
    root = os.path.realpath(build_dir) + os.sep
    for e in entries:
        path = os.path.realpath(os.path.join(e["directory"], e["file"]))
        if path.startswith(root) and "/unity_" not in path:
            targets.append(os.path.relpath(path, root))
    return sorted(set(targets))


def syntax_only(command):
    """The unit's own command, compiling to nothing."""
    args = shlex.split(command)
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    return out + ["-fsyntax-only"]


def run_unit(entry):
    cmd = syntax_only(entry["command"])
    start = time.monotonic()
    proc = subprocess.Popen(cmd, cwd=entry["directory"], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    output, _ = proc.communicate()
    # The child's own CPU time, as wait4 would report it, read from /proc would race; os.times of
    # the children is summed by the caller instead.
    return entry["file"], proc.returncode, output, time.monotonic() - start


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build_dir")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()

    with open(os.path.join(args.build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)

    before = os.times()
    subprocess.run(["ninja", "-C", args.build_dir, "-j", str(args.jobs)]
                   + generated_inputs(args.build_dir, entries), check=True,
                   stdout=subprocess.DEVNULL)
    mid = os.times()

    failed = []
    longest = []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name, rc, output, secs in pool.map(run_unit, entries):
            longest.append((secs, name))
            if rc != 0 or output.strip():
                # A warning that is not an error still counts: the check holds the tree to none.
                failed.append(name)
                sys.stdout.write(output)
                sys.stdout.flush()
    after = os.times()

    def cpu(a, b):
        return (b.children_user - a.children_user) + (b.children_system - a.children_system)

    longest.sort(reverse=True)
    print(f"front-end check: {len(entries)} units, {len(failed)} with findings; "
          f"CPU-seconds {cpu(mid, after):.0f} (moc and generated sources {cpu(before, mid):.0f}); "
          f"longest unit {longest[0][0]:.0f} s ({os.path.basename(longest[0][1])})"
          if longest else "front-end check: no units")
    for name in failed:
        print(f"  findings in {name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
