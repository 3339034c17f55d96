#!/usr/bin/env bash
# The README's commands of installing and packaging, each run as it stands in the repository's
# folder once the set-up's test command has built `build`, and each followed by checks of what
# it did: the program and its manual page under /usr/local, `man` showing the page, the Debian
# packages installed, a report's address of the installed program looked up with its debug
# symbols, and packages whose file times are the commit's. What they installed is taken away at
# the end. The commands are written for root.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || exec sudo DEBIAN_FRONTEND=noninteractive "$0" "$@"
export DEBIAN_FRONTEND=noninteractive

readme_command() { .ci/readme-command "$1"; }
# Runs the README's command NAME in a shell of its own, so that its `cd` stays there.
readme() { (eval "$(readme_command "$1")") </dev/null; }

passed=0 failed=0
# check WHAT COMMAND...: runs the command and counts it.
check() {
  if "${@:2}"; then
    echo "ok: $1"
    passed=$((passed + 1))
  else
    echo "FAILED: $1"
    failed=$((failed + 1))
  fi
}
has() { grep -q -e "$2" <<<"$1"; }
session_of() { printf '1 -3 2\n\n' | "$1"; }

installed=$(mktemp)
cleanup() {
  apt-get purge -y quadratic quadratic-dbgsym >/dev/null 2>&1 || true
  xargs -r rm -f <"$installed"
  rm -f "$installed"
}
trap cleanup EXIT

readme install
cp build/install_manifest.txt "$installed"
check "the installed program runs" has "$(session_of /usr/local/bin/quadratic)" "x1=2.0000"
check "the installed manual page is the source's" \
  cmp -s <(gzip -dc /usr/local/share/man/man1/quadratic.1.gz) man/quadratic.1
check "the installed licence is LICENSE" cmp -s /usr/local/share/doc/quadratic/copyright LICENSE

check "man shows the page" has "$(readme manual)" "^ *quadratic  *- solve a quadratic"

readme package
for package in quadratic quadratic-dbgsym; do
  check "$package is installed" has "$(dpkg-query -W -f='${Status}' "$package")" "^install ok installed$"
done
check "the packaged program runs" has "$(session_of /usr/bin/quadratic)" "x1=2.0000"

# The README's look-up, with the address of a real report of the installed program.
address=$(printf '1 x 2\n' | /usr/bin/quadratic | sed -n 's/^Runtime error 106 at \$\([0-9A-F]\{8\}\).*/\1/p' || true)
lookup=$(readme_command lookup)
found=$(eval "${lookup/0040229B/$address}")
check "addr2line names the function of the installed program's report" has "$found" "^ReadCoefficient$"
check "addr2line names its source line" has "$found" "solver/main_body.cpp:[0-9]"

readme reproducible
epoch=$(git log -1 --format=%ct)
check "the packages' file times are the commit's" test "$(
  dpkg-deb --fsys-tarfile build/quadratic_*.deb | TZ=UTC tar -tv --full-time | awk '{print $4, $5}' | sort -u
)" = "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')"

echo "readme install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
