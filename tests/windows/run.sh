#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64, x86-64 and i686, makes the zip and the
# installer (NSIS) of each, and runs the tests of the programs and of the packages under wine
# (wine64 and wine32), each in a wine prefix of its own inside its build directory.
set -euo pipefail
cd "$(dirname "$0")/../.."

export WINEDEBUG=-all
# A new prefix gets no Mono and no Gecko: the programs need neither, and wine would try to
# fetch them.
export WINEDLLOVERRIDES="mscoree,mshtml="

for preset in windows-cross windows-i686-cross; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  # The preset's binary directory: build-windows, build-windows-i686.
  BUILD="$PWD/build-${preset%-cross}"
  # The zip and the installer.
  (cd "$BUILD" && cpack)
  export WINEPREFIX="$BUILD/wineprefix"
  # The first start makes the prefix.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 600 wineboot -i
  fi
  export QUADRATIC_EXE="$BUILD/quadratic.exe" FAULT_PROBE_EXE="$BUILD/fault_probe.exe"
  python3 tests/windows/wine_console_test.py </dev/null
  python3 tests/windows/wine_runtime_test.py </dev/null
  QUADRATIC_ZIP=$(echo "$BUILD"/quadratic-*-win*.zip) \
    QUADRATIC_INSTALLER=$(echo "$BUILD"/quadratic-*-win*.exe) \
    python3 tests/windows/wine_package_test.py </dev/null
done
