#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64, makes its zip and installer (NSIS), and runs
# the tests of the program and of the packages under wine, in a wine prefix of its own inside the
# build directory.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset windows-cross
cmake --build --preset windows-cross
# The zip and the installer.
(cd build-windows && cpack)

BUILD="$PWD/build-windows"
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
# The new prefix gets no Mono and no Gecko: the programs need neither, and wine would try
# to fetch them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The first start makes the prefix.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  timeout 600 wineboot -i
fi

export QUADRATIC_EXE="$BUILD/quadratic.exe" FAULT_PROBE_EXE="$BUILD/fault_probe.exe"
python3 tests/windows/wine_console_test.py </dev/null
python3 tests/windows/wine_runtime_test.py </dev/null
QUADRATIC_ZIP=$(echo "$BUILD"/quadratic-*-win64.zip) QUADRATIC_INSTALLER=$(echo "$BUILD"/quadratic-*-win64.exe) \
  python3 tests/windows/wine_package_test.py </dev/null
