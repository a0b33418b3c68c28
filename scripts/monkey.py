#!/usr/bin/env python3
"""Random keys, clicks and menu walks on Quorvane under a private X server, to find crashes.

A check by hand, not part of CI (see docs/BUILD.md). The same seed gives the same actions, so a
crash can be looked at again: run with --replay on the action log that the crash left behind.

    python3 scripts/monkey.py --seed 7 --minutes 30 --program build-test/apps/quorvane/Quorvane

The program runs with a HOME of its own (a fresh temporary folder) and a PATH holding only a
folder of stand-ins that do nothing, so that it finds no browser and no desktop opener; any other
program it starts anyway is stopped at once by its process id and named in the log. The monkey
stops at the first crash: the program dying by a signal, or an AddressSanitizer or
UndefinedBehaviorSanitizer report in its error output. A program that ends normally (the monkey
chose File > Exit) is started again. Exit status: 0 when nothing crashed, 1 after a crash.
"""

import argparse
import collections
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

KEYS = [
    "Return", "Escape", "Tab", "shift+Tab", "BackSpace", "Delete", "Up", "Down", "Left", "Right",
    "Home", "End", "Prior", "Next", "space", "Insert", "shift+Insert",
    "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v", "ctrl+z", "ctrl+y", "ctrl+f", "ctrl+n", "ctrl+s",
    "ctrl+o", "ctrl+p", "ctrl+d", "ctrl+i", "ctrl+Tab", "ctrl+shift+r", "ctrl+shift+p",
    "ctrl+shift+c", "F1", "F2", "F3", "F4", "F5", "F9", "F10", "F12", "alt+f", "alt+e", "alt+w",
    "alt+d", "alt+r", "alt+o", "alt+h", "alt+t", "alt+q", "alt+y", "shift+F10", "Menu",
]
WORDS = ["Order", "ISBN", "a", "Customer Name", "x1", "42", "#Details", "@@", "$$String", "é", "   ",
         "a;b|c", "%%Date", "\\\\server\\share", "C:\\Temp", "<tag>", "'quote", "\"dq\""]
# Stand-ins for the programs a desktop would open documents and pages with.
STAND_INS = ["xdg-open", "x-www-browser", "www-browser", "sensible-browser", "firefox", "chromium",
             "gio", "kde-open", "gnome-open", "exo-open", "lpr", "lp", "mail", "sendmail"]
CRASH_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")


class Display:
    """A private X server with a window manager, or the one named."""

    def __init__(self, name):
        self.name = name
        self.started = []
        if name is None:
            for number in range(190, 260):
                if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
                    self.name = f":{number}"
                    break
            self.started.append(subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1400x1000x24", "-nolisten", "tcp"],
                                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(1.5)
            if shutil.which("openbox"):
                self.started.append(subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=self.name),
                                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
                time.sleep(1)

    def close(self):
        for process in reversed(self.started):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


class Program:
    def __init__(self, path, display, work):
        self.path = os.path.abspath(path)
        self.display = display
        self.work = work
        self.process = None
        self.err_path = os.path.join(work, "stderr.txt")
        self.starts = 0
        self.stopped_outside = []

    def environment(self):
        home = tempfile.mkdtemp(prefix="home-", dir=self.work)
        stand_ins = os.path.join(self.work, "stand-ins")
        os.makedirs(stand_ins, exist_ok=True)
        for name in STAND_INS:
            path = os.path.join(stand_ins, name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\nexit 0\n")
            os.chmod(path, 0o755)
        env = {
            "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"), "XDG_RUNTIME_DIR": home,
            "TMPDIR": os.path.join(self.work, "tmp"), "PATH": stand_ins, "DISPLAY": self.display,
            "BROWSER": os.path.join(stand_ins, "xdg-open"), "LANG": "C.UTF-8",
            "ASAN_OPTIONS": "detect_leaks=0:abort_on_error=0:halt_on_error=1",
            "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
        }
        os.makedirs(env["TMPDIR"], exist_ok=True)
        symbolizer = shutil.which("llvm-symbolizer")
        if symbolizer:
            env["ASAN_SYMBOLIZER_PATH"] = symbolizer
        return env

    def start(self):
        self.starts += 1
        with open(self.err_path, "ab") as err:
            self.process = subprocess.Popen([self.path], env=self.environment(), cwd=self.work,
                                            stdout=subprocess.DEVNULL, stderr=err)
        time.sleep(6)

    def crash_report(self):
        try:
            with open(self.err_path, "r", errors="replace") as f:
                text = f.read()
        except OSError:
            return None
        for mark in CRASH_MARKS:
            at = text.find(mark)
            if at >= 0:
                return text[max(0, at - 200):at + 6000]
        return None

    def ended(self):
        """None while running; 'exit' after a normal end; else the reason it died."""
        code = self.process.poll()
        report = self.crash_report()
        if report:
            return report
        if code is None:
            return None
        if code < 0:
            return f"ended by signal {-code}"
        return "exit"

    def descendants(self):
        """The programs the program started, and those they started."""
        children = collections.defaultdict(list)
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open(f"/proc/{pid}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children[parent].append(int(pid))
        found = []
        todo = list(children.get(self.process.pid, []))
        while todo:
            pid = todo.pop()
            found.append(pid)
            todo.extend(children.get(pid, []))
        return found

    def pids(self):
        """The program and the programs it started (its help program)."""
        return {self.process.pid, *self.descendants()}

    def stop_outside_programs(self):
        """Stops, by process id, any program it started other than itself and its help program."""
        allowed = {self.path, os.path.join(os.path.dirname(self.path), "TobrinelRT"),
                   shutil.which("llvm-symbolizer") or "", os.path.realpath(shutil.which("llvm-symbolizer") or "")}
        for pid in self.descendants():
            try:
                exe = os.path.realpath(f"/proc/{pid}/exe")
            except OSError:
                continue
            if exe in allowed or exe.startswith(self.work):
                continue
            try:
                os.kill(pid, signal.SIGKILL)
                self.stopped_outside.append(exe)
            except OSError:
                pass

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Monkey:
    def __init__(self, seed, display):
        self.random = random.Random(seed)
        self.env = dict(os.environ, DISPLAY=display)

    def xdotool(self, *args):
        try:
            return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=10).stdout
        except subprocess.TimeoutExpired:
            return ""

    def bring_back(self, pids):
        """When no window of the program is active (the monkey minimised or hid them all, or a
        window of another program came up), the largest window of the program is shown again."""
        active = self.xdotool("getactivewindow", "getwindowpid").strip()
        if active.isdigit() and int(active) in pids:
            return None
        best = None
        for pid in pids:
            for window in self.xdotool("search", "--all", "--pid", str(pid), "--name", ".").split():
                out = self.xdotool("getwindowgeometry", "--shell", window)
                values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
                try:
                    area = int(values["WIDTH"]) * int(values["HEIGHT"])
                except (KeyError, ValueError):
                    continue
                if area > 200 * 200 and (best is None or area > best[0]):
                    best = (area, window)
        if best is None:
            return None
        self.xdotool("windowmap", best[1])
        self.xdotool("windowactivate", best[1])
        return f"show {best[1]}"

    def active_geometry(self):
        out = self.xdotool("getactivewindow", "getwindowgeometry", "--shell")
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        try:
            return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        except (KeyError, ValueError):
            return 0, 0, 1400, 1000

    def next_action(self):
        """One action as a replayable line."""
        r = self.random
        x, y, w, h = self.active_geometry()
        kind = r.choices(["key", "type", "click", "menu", "dialog", "drag"], [30, 12, 30, 14, 8, 6])[0]
        if kind == "key":
            return f"key {r.choice(KEYS)}"
        if kind == "type":
            return f"type {r.choice(WORDS)}"
        if kind == "click":
            button = r.choices([1, 3, 2], [80, 15, 5])[0]
            count = r.choices([1, 2], [85, 15])[0]
            return f"click {button} {count} {x + r.randrange(max(1, w))} {y + r.randrange(max(1, h))}"
        if kind == "drag":
            return (f"drag {x + r.randrange(max(1, w))} {y + r.randrange(max(1, h))} "
                    f"{x + r.randrange(max(1, w))} {y + r.randrange(max(1, h))}")
        if kind == "menu":
            # A menu of the bar, some steps down, maybe a submenu, then chosen or left.
            letter = r.choice("fewdtrqoyh")
            steps = " ".join(r.choice(["Down", "Down", "Down", "Right", "Up"]) for _ in range(r.randrange(1, 12)))
            end = r.choice(["Return", "Return", "Escape"])
            return f"menu alt+{letter} {steps} {end}"
        # A dialog or box answered or closed.
        return f"key {r.choice(['Return', 'Escape', 'Escape', 'alt+o', 'alt+c', 'space'])}"

    def run(self, action):
        parts = action.split(" ")
        if parts[0] == "key":
            self.xdotool("key", "--clearmodifiers", parts[1])
        elif parts[0] == "type":
            self.xdotool("type", "--delay", "20", action[len("type "):])
        elif parts[0] == "click":
            button, count, px, py = parts[1:5]
            self.xdotool("mousemove", px, py, "click", "--repeat", count, button)
        elif parts[0] == "drag":
            x1, y1, x2, y2 = parts[1:5]
            self.xdotool("mousemove", x1, y1, "mousedown", "1", "mousemove", x2, y2, "mouseup", "1")
        elif parts[0] == "show":
            self.xdotool("windowmap", parts[1])
            self.xdotool("windowactivate", parts[1])
        elif parts[0] == "menu":
            for key in parts[1:]:
                self.xdotool("key", "--clearmodifiers", key)
                time.sleep(0.05)
        time.sleep(0.08)


def main():
    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--actions", type=int, default=0, help="stop after this many actions (0: by time)")
    parser.add_argument("--program", default="build-test/apps/quorvane/Quorvane")
    parser.add_argument("--display", help="an X display to use (default: a private Xvfb with openbox)")
    parser.add_argument("--work", help="folder for the logs and the program's home (default: a new one)")
    parser.add_argument("--replay", help="an action log to play again instead of random actions")
    parser.add_argument("--keep", type=int, default=200, help="actions kept in the crash log")
    args = parser.parse_args()

    for tool in ["xdotool"] + ([] if args.display else ["Xvfb"]):
        if not shutil.which(tool):
            sys.exit(f"monkey: {tool} is needed")
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="monkey-"))
    os.makedirs(work, exist_ok=True)
    display = Display(args.display)
    program = Program(args.program, display.name, work)
    monkey = Monkey(args.seed, display.name)
    replay = open(args.replay).read().splitlines() if args.replay else None
    last = collections.deque(maxlen=args.keep)
    log_path = os.path.join(work, "actions.log")
    count = 0
    crash = None
    print(f"monkey: seed {args.seed}, display {display.name}, work {work}", flush=True)
    try:
        program.start()
        deadline = time.time() + args.minutes * 60
        with open(log_path, "w") as log:
            while True:
                if replay is not None:
                    if count >= len(replay):
                        break
                    action = replay[count]
                elif (args.actions and count >= args.actions) or (not args.actions and time.time() >= deadline):
                    break
                else:
                    action = monkey.next_action()
                count += 1
                last.append(action)
                log.write(action + "\n")
                log.flush()
                monkey.run(action)
                program.stop_outside_programs()
                if count % 5 == 0 and replay is None and program.process.poll() is None:
                    shown = monkey.bring_back(program.pids())
                    if shown:
                        last.append(shown)
                        log.write(shown + "\n")
                state = program.ended()
                if state == "exit":
                    print(f"monkey: the program ended normally after action {count}; started again", flush=True)
                    program.start()
                elif state:
                    time.sleep(2)  # the rest of the report
                    crash = program.crash_report() or state
                    break
    finally:
        program.stop()
        display.close()
    print(f"monkey: seed {args.seed}, {count} actions, {program.starts} start(s)", flush=True)
    if program.stopped_outside:
        print("monkey: outside programs stopped: " + ", ".join(sorted(set(program.stopped_outside))), flush=True)
    if crash:
        crash_log = os.path.join(work, "crash-actions.log")
        with open(crash_log, "w") as f:
            f.write("\n".join(last) + "\n")
        print(f"monkey: CRASH after action {count}: {last[-1] if last else ''}")
        print(crash[:4000])
        print(f"monkey: the last {len(last)} actions are in {crash_log}; the whole log is {log_path}")
        print(f"monkey: replay with: python3 scripts/monkey.py --replay {log_path} --program {args.program}")
        return 1
    print("monkey: no crash")
    return 0


if __name__ == "__main__":
    sys.exit(main())
