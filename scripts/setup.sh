#!/usr/bin/env bash
# Sets up a Debian machine for Quorvane, builds it, and then runs, tests, benchmarks or fuzzes it.
#   scripts/setup.sh run      install what is missing, build with clang the two programs and what
#                             lies beside them (no test, benchmark or fuzz target), start Quorvane
#   scripts/setup.sh test     install what is missing, check the layers (and, once the tree is
#                             formatted, the format), build with clang, warnings as errors, line
#                             tables only and AddressSanitizer with UndefinedBehaviorSanitizer, run
#                             every test headless; any sanitizer report fails the run, and under
#                             CI so does a skipped case
#   scripts/setup.sh bench    build in release mode and run every benchmark
#   scripts/setup.sh asan     build and run every test under AddressSanitizer and UBSan
#   scripts/setup.sh tsan     build (in build-tsan) only the test programs that start threads and
#                             run their threaded tests under ThreadSanitizer; any report fails
#   scripts/setup.sh fuzz [S] [names]  build the libFuzzer targets with clang, run each (or those
#                             named) for S seconds (60); FUZZ_JOBS=n runs n at once
#   scripts/setup.sh gcc      check every unit with gcc's front end, warnings as errors (by hand:
#                             gcc is not a compiler CI checks; docs/BUILD.md)
#   scripts/setup.sh deps     only install what is missing
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
JOBS="${JOBS:-$(nproc)}"

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-webengine-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libzip-dev libgif-dev libasound2-dev libxml2-dev zip unzip
  fonts-liberation
  clang libclang-rt-dev clang-format lld python3
  sqlite3 postgresql fp-compiler gfortran gnat default-jdk-headless mono-mcs php-cli
  poppler-utils libxml2-utils
  pulseaudio
)

# Only the benchmarks need these: the peers some of them measure against (xmllint, which tests
# run too, is in PACKAGES).
BENCH_PACKAGES=(dia dia2code time)

install_deps() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

configure() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

build() {
  local dir="$1"; shift
  configure "$dir" "$@"
  cmake --build "$dir" -j "$JOBS"
}

# Every test under the sanitizers: the first report ends its program with a failure.
run_sanitized_tests() {
  QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=23 \
    LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp" \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$1" --output-on-failure -j "$JOBS"
}

case "${1:-test}" in
  deps)
    install_deps ;;
  gcc)
    install_deps
    # gcc's front end over every unit (libraries, programs, tests, fuzz targets and benchmarks,
    # sixteen files to a unit), warnings as errors: what clang accepts and gcc does not (an
    # ambiguous call, a dangling else). The tool bar's pictures come from the clang test build.
    [ -f build-test/src/generated/app/core/ToolBarPictureData.inc ] ||
      { echo "build the test folder first: bash scripts/setup.sh test" >&2; exit 1; }
    configure build-gcc -DCMAKE_CXX_COMPILER=g++ -DQV_WERROR=ON -DQV_BUILD_SEED_WRITERS=OFF \
      -DQV_UNITY_LIBS=ON -DQV_UNITY_LIB_BATCH=16 -DQV_UNITY_TEST_BATCH=16 \
      -DQV_TOOL_PICTURES_FROM="$ROOT/build-test/src/generated/app/core/ToolBarPictureData.inc"
    python3 scripts/front-end-check.py build-gcc --jobs "$JOBS" ;;
  run)
    install_deps
    # Only what it starts: Quorvane, TobrinelRT beside it, the help documents, the welcome window's
    # guides and the sample report scripts (the target `programs`), so that a test that does not compile never keeps a user
    # from the program. With clang, the compiler CI builds and checks with (docs/BUILD.md says why
    # gcc is not one), and the libraries a batch of files at a time, which takes most of a cold
    # build's time off.
    configure build -DCMAKE_CXX_COMPILER=clang++ -DQV_UNITY_LIBS=ON
    cmake --build build -j "$JOBS" --target programs
    exec ./build/apps/quorvane/Quorvane "${@:2}" ;;
  test)
    install_deps
    # The format check is switched on by the file .clang-format-enforced at the root, once the
    # whole tree has been formatted.
    if [ -e "$ROOT/.clang-format-enforced" ]; then
      scripts/check-format.sh
    fi
    # The tests run once, in a build with AddressSanitizer and UBSan, so that a memory fault or
    # undefined behaviour fails the run even where the plain program would not have crashed. It
    # has a folder of its own, so that `run` keeps its plain build. Its subsystem libraries are
    # shared: linked statically, every test, fuzz replay and benchmark program carried its own
    # instrumented copy of the system, and the folder outgrew the disk.
    # Programs the tests never run (the benchmarks, the fuzz seed writers) are left out.
    # The cold run must fit a two-core machine (docs/BUILD.md has the figures and how to measure
    # them): clang, which under the sanitizers compiles this tree in about half gcc's time, the
    # libraries and the tests sixteen files to a unit, the common Qt, standard and GoogleTest
    # headers precompiled once (clang's precompiled header spares a unit most of its parsing), and
    # lld for the links.
    TEST_FLAGS=(-DCMAKE_CXX_COMPILER=clang++
      -DQV_WERROR=ON -DQV_MINIMAL_DEBUG_INFO=ON -DQV_SANITIZE=ON -DQV_SHARED_LIBS=ON
      -DQV_BUILD_BENCH=OFF -DQV_BUILD_SEED_WRITERS=OFF
      -DQV_UNITY_LIBS=ON -DQV_UNITY_LIB_BATCH=16 -DQV_UNITY_TEST_BATCH=16
      -DQV_PCH=ON -DQV_LLD=ON)
    configure build-test "${TEST_FLAGS[@]}"
    python3 scripts/check-layers.py --build-dir build-test
    python3 scripts/folder-directions.py --quiet
    build build-test "${TEST_FLAGS[@]}"
    # Under CI every tool this script installs is present, so a skipped case fails its program,
    # save the cases this list names.
    echo "Cases allowed to skip under CI (tests/skips-allowed-in-ci.txt):"
    grep -v '^#' tests/skips-allowed-in-ci.txt | sed '/^[[:space:]]*$/d; s/^/  /'
    run_sanitized_tests build-test ;;
  bench)
    install_deps "${BENCH_PACKAGES[@]}"
    build build-release -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
    for b in build-release/bench/bench_*; do [ -x "$b" ] && "$b"; done ;;
  asan)
    install_deps
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_SHARED_LIBS=ON -DQV_BUILD_BENCH=OFF
    run_sanitized_tests build-asan ;;
  tsan)
    install_deps
    # The threads the program starts: a report run's low-priority worker (while diagram windows
    # paint) and the closer of replaced files. Only the programs holding their tests are built.
    configure build-tsan -DQV_TSAN=ON -DQV_SHARED_LIBS=ON -DQV_MINIMAL_DEBUG_INFO=ON -DQV_WERROR=ON \
      -DQV_BUILD_BENCH=OFF
    cmake --build build-tsan -j "$JOBS" --target test_platform test_runtime test_scripting
    export QT_QPA_PLATFORM=offscreen
    export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
    # Every test here that starts a thread of ours or hands work to the interface thread: the
    # file closer (SaveFile, FileStreamTest), the compact texts and slab pool shared between
    # threads, a box asked for by a worker (QtMessageBoxes), the report run's worker (with a class
    # window painting all the while), the script control's worker and the scrapbook's writers.
    # Qt's own threads (the file dialogs' gatherer, its thread pool) are not ours and are left out.
    ./build-tsan/tests/test_platform --gtest_filter='InterfaceThread*'
    ./build-tsan/tests/test_runtime \
      --gtest_filter='SaveFile*:FileStreamTest*:SlabPool*:CompactText*:QtMessageBoxes*'
    ./build-tsan/tests/test_scripting \
      --gtest_filter='LowPriorityReport*:ReportRunTest.*LowPriority*:ScriptControl*:ScrapbookFile*'
    ;;
  fuzz)
    install_deps
    secs="${2:-60}"
    CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
      -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
    # Targets named after the seconds run alone; FUZZ_JOBS targets run side by side (1).
    wanted=("${@:3}")
    failed=()
    pids=()
    names=()
    for t in build-fuzz/fuzz/fuzz_*; do
      [ -f "$t" ] && [ -x "$t" ] || continue
      name="${t##*/fuzz_}"
      if ((${#wanted[@]})) && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
      mkdir -p "fuzz/out/$name/found"
      echo "== $name for ${secs}s (log: fuzz/out/$name/log)"
      QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" "$t" -max_total_time="$secs" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="fuzz/out/$name/found/" "fuzz/out/$name" "fuzz/corpus/$name" \
        >"fuzz/out/$name/log" 2>&1 &
      pids+=($!)
      names+=("$name")
      if ((${#pids[@]} >= ${FUZZ_JOBS:-1})); then
        wait "${pids[0]}" || failed+=("${names[0]}")
        pids=("${pids[@]:1}")
        names=("${names[@]:1}")
      fi
    done
    for i in "${!pids[@]}"; do wait "${pids[$i]}" || failed+=("${names[$i]}"); done
    for t in build-fuzz/fuzz/fuzz_*; do
      name="${t##*/fuzz_}"
      [ -f "fuzz/out/$name/log" ] || continue
      grep -h '^#[0-9]*.*DONE\|stat::number_of_executed_units\|stat::average_exec_per_sec' \
        "fuzz/out/$name/log" | sed "s/^/$name: /" || true
    done
    if ((${#failed[@]})); then
      echo "Findings (inputs in fuzz/out/<name>/found/): ${failed[*]}" >&2
      exit 1
    fi ;;
  *)
    echo "usage: $0 {run|test|bench|asan|tsan|fuzz|gcc|deps}" >&2; exit 2 ;;
esac
