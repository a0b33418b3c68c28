#!/usr/bin/env bash
# The tool-skip check must pass a case that asks qvtest::toolPresent, and refuse each way a case
# can look a program up by itself and return early, passing without having run. Runs on a small
# fixture tree, then on the real tests.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/support" "$tree/runtime"
check() { python3 "$here/check-tool-skips.py" "$tree" >"$tree/out" 2>&1; }

# The one door may look programs up; a case that asks through it passes.
printf 'bool toolPresent(const char *p) { return !QStandardPaths::findExecutable(p).isEmpty(); }\n' \
  > "$tree/support/TestSupport.cpp"
cat > "$tree/runtime/AskedTest.cpp" <<'CASE'
TEST(Asked, RunsTheTool)
{
    // Not QStandardPaths::findExecutable("xmllint"): a comment names it.
    if (!qvtest::toolPresent("xmllint"))
        return;
    run("xmllint", {"--noout", "/bin/true"});
}
CASE
check || { echo "the tool-skip check refused a case that asks qvtest::toolPresent:" >&2; cat "$tree/out" >&2; exit 1; }

planted() {
  printf 'TEST(Planted, ReturnsEarly)\n{\n%s\n        return;\n    run();\n}\n' "$2" > "$tree/runtime/PlantedTest.cpp"
  if check; then
    echo "the tool-skip check passed a case that $1" >&2
    exit 1
  fi
  grep -q "runtime/PlantedTest.cpp:3: " "$tree/out" || { echo "the planted line is not named:" >&2; cat "$tree/out" >&2; exit 1; }
}
planted "looks the tool up itself" '    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())'
planted "asks the shell" '    if (std::system("which xmllint >/dev/null") != 0)'
planted "asks the shell by command -v" '    if (QProcess::execute("sh", {"-c", "command -v xmllint"}) != 0)'
planted "tests the path" '    if (!QFileInfo::exists(QStringLiteral("/usr/bin/xmllint")))'
planted "prints a note" '    if (!present("xmllint") && (std::cout << "[  NOTE    ] xmllint is missing\n"))'
planted "runs a tool no package of setup.sh installs" '    if (!qvtest::toolPresent("dia2code"))'
rm "$tree/runtime/PlantedTest.cpp"

# The real tests hold to it.
python3 "$here/check-tool-skips.py" || exit 1
echo "the tool-skip check refuses a case that returns early on a missing tool without a skip"
