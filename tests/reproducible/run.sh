#!/usr/bin/env bash
# Two builds of one commit give the same bytes: the working tree's files are copied to two folders of
# different names and depths, with different file times, and each is built as the README says,
# in a different time zone, with SOURCE_DATE_EPOCH the commit's time. The umask stays 022: CPack
# gives the members of a .deb's outer archive the modes that the umask gave the files it wrote
# for them (the installed files and folders have fixed modes). Compared: the
# program and its Debian packages, and, where mingw-w64 is installed, the Windows program, its
# zip and its installer (which needs nsis).
# On a difference, diffoscope (where installed) says where the files differ.
set -euo pipefail
cd "$(dirname "$0")/../.."

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
work=$(mktemp -d "${TMPDIR:-/tmp}/reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
first="$work/first/quadratic"
second="$work/second/elsewhere/deeper/quadratic-copy"
windows=$(command -v x86_64-w64-mingw32-g++-posix || true)
if [ -n "$windows" ] && ! command -v makensis >/dev/null; then
  echo "the Windows installer needs makensis: apt-get install -y --no-install-recommends nsis" >&2
  exit 1
fi

# copy FOLDER TIME: the files of the working tree that git keeps or would keep, each with the
# time TIME.
copy() {
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard | tar --null --files-from=- -cf - | tar -xf - -C "$1"
  find "$1" -exec touch -h -d "$2" {} +
}

# build FOLDER: the README's build and packaging, and the Windows program.
build() {
  (
    cd "$1"
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build >/dev/null
    (cd build && cpack -G DEB >/dev/null)
    if [ -n "$windows" ]; then
      cmake --preset windows-cross >/dev/null
      cmake --build --preset windows-cross >/dev/null
      (cd build-windows && cpack >/dev/null)
    fi
  ) </dev/null
}

copy "$first" "2001-02-03 04:05:06"
(umask 022 && TZ=UTC build "$first")
copy "$second" "2011-06-07 08:09:10"
(umask 022 && TZ=Asia/Kolkata build "$second")

compared=(build/quadratic build/quadratic_*.deb build/quadratic-dbgsym_*.deb)
if [ -n "$windows" ]; then
  compared+=(build-windows/quadratic.exe build-windows/quadratic-*-win64.zip build-windows/quadratic-*-win64.exe)
fi
passed=0 failed=0
for pattern in "${compared[@]}"; do
  file=$(cd "$first" && echo $pattern)
  if cmp -s "$first/$file" "$second/$file"; then
    echo "same bytes: $file"
    passed=$((passed + 1))
  else
    echo "DIFFERENT: $file"
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$first/$file" "$second/$file" | head -200 || true
    else
      cmp "$first/$file" "$second/$file" || true
    fi
    failed=$((failed + 1))
  fi
done
echo "reproducible: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
