// One backtrace line: an address as 8 upper-case hexadecimal digits.
#include "runtime/backtrace.h"

#include <cstdint>

#include "runtime/caller_frame.h"

TBackTraceStrFunc BackTraceStrFunc = SysBackTraceStr;

ShortString AddressDigits(CodePointer address) {
  // Programs are linked position-dependent, so their code addresses fit 32 bits.
  const auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
  ShortString digits;
  for (int shift = 28; shift >= 0; shift -= 4)
    digits.Append(static_cast<unsigned char>("0123456789ABCDEF"[(value >> shift) & 0xF]));
  return digits;
}

ShortString SysBackTraceStr(CodePointer address) {
  ShortString line("  $");
  line.Append(AddressDigits(address));
  return line;
}
