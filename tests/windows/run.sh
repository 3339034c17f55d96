#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64 and runs its tests under wine, in a wine
# prefix of its own inside the build directory.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset windows-cross
cmake --build --preset windows-cross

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
