// In a cross build only the character sets built into the target's C library are known: its
// iconv modules are not installed on the machine that runs it, under an emulator or natively.
// The cases of a set that iconv cannot open there are left to the native build.
#pragma once

#include <iconv.h>

inline bool MissingInTheCrossBuild(const char* set) {
#if defined(QUADRATIC_CROSS_BUILT)
  const iconv_t conversion = iconv_open(set, "UTF-8");
  if (conversion == reinterpret_cast<iconv_t>(-1)) return true;
  iconv_close(conversion);
#endif
  static_cast<void>(set);
  return false;
}
