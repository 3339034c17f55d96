// Under an emulator only the character sets built into the target's C library are known:
// its iconv modules are not installed on the machine that runs it. The cases of a set that
// iconv cannot open there are left to a run on the processor itself.
#pragma once

#include <iconv.h>

inline bool MissingUnderTheEmulator(const char* set) {
#if defined(QUADRATIC_EMULATED)
  const iconv_t conversion = iconv_open(set, "UTF-8");
  if (conversion == reinterpret_cast<iconv_t>(-1)) return true;
  iconv_close(conversion);
#endif
  static_cast<void>(set);
  return false;
}
