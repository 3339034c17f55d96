#!/usr/bin/env bash
# The source checks: every tracked C and C++ file as clang-format lays it out (.clang-format),
# and clang-tidy's checks (.clang-tidy, tests/.clang-tidy) over the product's and the tests'
# sources. Ends with a non-zero status on any finding.
#
#   tools/lint.sh [BUILD_FOLDER]
#
# The build folder (build-tidy by default) is only configured, with the tests and with the
# compile commands written out; nothing is compiled. LINT_JOBS sets how many clang-tidy runs at
# once (the processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-tidy}
jobs=${LINT_JOBS:-$(nproc)}

# Debian 12's clang 14 under its own names, or whatever the plain names are elsewhere.
tool() {
  if command -v "$1-14" >/dev/null; then echo "$1-14"; else echo "$1"; fi
}
clang_format=$(tool clang-format)
clang_tidy=$(tool clang-tidy)

status=0

echo "clang-format: every tracked C and C++ file"
if ! git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 "$clang_format" --dry-run -Werror; then
  echo "clang-format: the files above are not laid out as .clang-format says (clang-format -i)"
  status=1
fi

echo "clang-tidy: the product's and the tests' sources, as $build compiles them"
cmake -S . -B "$build" -G Ninja -DQUADRATIC_TESTS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# Every translation unit of the build but the benchmarks'.
sources=$(python3 - "$build/compile_commands.json" <<'EOF'
import json, os, sys
root = os.getcwd() + os.sep
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and not path[len(root):].startswith("bench" + os.sep):
        print(path)
EOF
)
report=$(mktemp)
trap 'rm -f "$report"' EXIT
tidy_status=0
printf '%s\n' "$sources" | sort -u |
  xargs -P "$jobs" -n 1 "$clang_tidy" -p "$build" --quiet >"$report" 2>&1 || tidy_status=$?
# Less clang-tidy's count of the warnings it read in system headers and did not show.
grep -v -E '^[0-9]+ (warning|error)s? generated\.$|^Suppressed [0-9]+ warnings' "$report" || true
if [ "$tidy_status" -ne 0 ]; then
  echo "clang-tidy: the findings above"
  status=1
fi

exit "$status"
