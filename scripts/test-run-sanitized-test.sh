#!/usr/bin/env bash
# The sanitized tests' runner must run a program once more only when every test passed and the leak
# checker's tracer alone crashed at exit, and pass on every other failure as it came. Runs stand-in
# programs that print what a real run prints, never a test program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

passed='[  PASSED  ] 12 tests.'
tracer='Tracer caught signal 11: addr=0xad30 pc=0x7f35918e80f0 sp=0x7f3586279d10
==24910==LeakSanitizer has encountered a fatal error.'

# stand-in NAME FIRST-OUTPUT FIRST-CODE [LATER-OUTPUT LATER-CODE]: a program that counts its runs in
# NAME.runs and prints and ends as told (the later pair from its second run on).
stand_in() {
  local name="$1"
  printf '%s\n' "$2" >"$dir/$name.first"
  printf '%s\n' "${4:-$2}" >"$dir/$name.later"
  cat >"$dir/$name" <<SCRIPT
#!/usr/bin/env bash
runs=\$(( \$(cat "$dir/$name.runs" 2>/dev/null || echo 0) + 1 ))
echo "\$runs" >"$dir/$name.runs"
if [ "\$runs" -eq 1 ]; then cat "$dir/$name.first"; exit $3; fi
cat "$dir/$name.later"; exit ${5:-$3}
SCRIPT
  chmod +x "$dir/$name"
}

# expect NAME CODE RUNS: the runner ends NAME with CODE after RUNS runs of it.
expect() {
  local code=0
  bash "$here/run-sanitized-test.sh" "$dir/$1" >"$dir/$1.out" 2>&1 || code=$?
  local runs
  runs=$(cat "$dir/$1.runs")
  if [ "$code" -ne "$2" ] || [ "$runs" -ne "$3" ]; then
    echo "$1: the runner ended with $code after $runs run(s), expected $2 after $3:" >&2
    cat "$dir/$1.out" >&2
    exit 1
  fi
}

stand_in passes "$passed" 0
expect passes 0 1

stand_in tracer_once "$passed
$tracer" 23 "$passed" 0
expect tracer_once 0 2
grep -q "tracer crashed at exit" "$dir/tracer_once.out"
grep -q "^Tracer caught signal" "$dir/tracer_once.out" # the first run's output is kept in the log

stand_in tracer_twice "$passed
$tracer" 23
expect tracer_twice 23 2

stand_in replayed_then_tracer "replayed 40 inputs
$tracer" 23 "replayed 40 inputs" 0
expect replayed_then_tracer 0 2

stand_in failed_case "[  FAILED  ] Suite.Case
$tracer" 23 "$passed" 0
expect failed_case 23 1

stand_in leak "$passed
==1==ERROR: LeakSanitizer: detected memory leaks
SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s)." 23 "$passed" 0
expect leak 23 1

stand_in undefined "x.cpp:3:5: runtime error: signed integer overflow
$passed
$tracer" 23 "$passed" 0
expect undefined 23 1

stand_in cut_short "[ RUN      ] Suite.Case
$tracer" 23 "$passed" 0
expect cut_short 23 1

stand_in failed_plainly "[  FAILED  ] Suite.Case" 1 "$passed" 0
expect failed_plainly 1 1

echo "the sanitized tests' runner reruns a program only after a passing run whose tracer crashed"
