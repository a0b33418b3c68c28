#!/usr/bin/env bash
# A skipped test case passes on a developer's machine and fails under CI, save the cases named in
# tests/skips-allowed-in-ci.txt. Tried on test_runtime with the unzip tool taken off the PATH.
#   scripts/test-skips-fail-in-ci.sh <path of test_runtime>
set -euo pipefail
program="$1"
empty="$(mktemp -d)"
trap 'rm -rf "$empty"' EXIT
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 GTEST_TOTAL_SHARDS=1 GTEST_SHARD_INDEX=0
skipping=ZipFoldersTest.ArchiveIsAStandardZipThatOtherToolsRead

if ! out="$(env -u CI PATH="$empty" "$program" --gtest_filter="$skipping" 2>&1)"; then
  echo "outside CI a skipped case failed its program:" >&2; echo "$out" >&2; exit 1
fi
grep -q '\[  SKIPPED \]' <<<"$out" || { echo "the case did not skip without unzip:" >&2; echo "$out" >&2; exit 1; }

if out="$(CI=true PATH="$empty" "$program" --gtest_filter="$skipping" 2>&1)"; then
  echo "under CI a skipped case passed:" >&2; echo "$out" >&2; exit 1
fi
grep -q "was skipped under CI" <<<"$out" || { echo "under CI the failure does not say why:" >&2; echo "$out" >&2; exit 1; }

# A listed case may skip under CI (for root, which ignores the permissions it needs refused).
if ! out="$(CI=true "$program" --gtest_filter=ZipFoldersTest.AFailedPackKeepsTheOlderArchive 2>&1)"; then
  echo "under CI a case the list names failed:" >&2; echo "$out" >&2; exit 1
fi
echo "skips fail under CI, save the listed ones"
