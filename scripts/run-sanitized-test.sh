#!/usr/bin/env bash
# Runs one test program of a sanitized build for CTest, and runs it once more in one case only: the
# program ended, every one of its tests passed, and then the leak checker's own stop-the-world
# tracer crashed at exit ("Tracer caught signal ..." followed by "LeakSanitizer has encountered a
# fatal error"). That crash is the checker's, not the program's: it comes at random, about once in
# a few hundred runs on a loaded machine, and no report of ours is in it. A leak report, a failed
# case, a sanitizer report or a tracer crash after a failed case all fail the test as they are.
#
#   run-sanitized-test.sh PROGRAM [ARGUMENT...]
#
# The program's output is shown whole after each run (CTest shows it only at the end anyway).
set -u

if [ $# -lt 1 ]; then
  echo "usage: run-sanitized-test.sh PROGRAM [ARGUMENT...]" >&2
  exit 2
fi

log=$(mktemp "${TMPDIR:-/tmp}/qv-test-log.XXXXXX") || exit 2
child=0
cleanup() { rm -f "$log"; }
trap cleanup EXIT
# CTest ends a test that runs past its time by signalling this script: the program goes with it.
forward() {
  if [ "$child" -ne 0 ]; then
    kill -TERM "$child" 2>/dev/null
    wait "$child" 2>/dev/null
  fi
  exit 143
}
trap forward TERM INT HUP

run_once() {
  "$@" >"$log" 2>&1 &
  child=$!
  wait "$child"
  rc=$?
  child=0
  cat "$log"
  return "$rc"
}

# True when the only fault of the run was the tracer's crash at exit.
tracer_crash_only() {
  grep -q "^Tracer caught signal" "$log" || return 1
  grep -q "LeakSanitizer has encountered a fatal error" "$log" || return 1
  # Anything the program or a sanitizer reported as a fault stands.
  grep -q -e "^\[  FAILED  \]" -e "ERROR: AddressSanitizer" -e "ERROR: LeakSanitizer" \
    -e "runtime error:" -e "^SUMMARY: " "$log" && return 1
  # The program must have reached its end: a test program's summary, or the replay driver's count.
  grep -q -e "^\[  PASSED  \]" -e "^replayed [0-9]* inputs" "$log" || return 1
  return 0
}

run_once "$@"
rc=$?
if [ "$rc" -ne 0 ] && tracer_crash_only; then
  echo
  echo "run-sanitized-test: every test passed and the leak checker's tracer crashed at exit" \
    "(exit code $rc); running the program once more"
  echo
  run_once "$@"
  rc=$?
fi
exit "$rc"
