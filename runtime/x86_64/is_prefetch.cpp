// Whether a faulting instruction is a prefetch, which some processors report as an access
// violation although it must never fault.
#include "runtime/is_prefetch.h"

#include "runtime/caller_frame.h"
#include "runtime/own_memory.h"

bool Is_Prefetch(CodePointer address) {
  unsigned char bytes[16];
  if (!ReadOwnMemory(address, bytes, sizeof bytes)) return false;
  for (int i = 0; i < 15; ++i) {
    switch (bytes[i]) {
      // clang-format off
      case 0x26: case 0x2E: case 0x36: case 0x3E:  // segment prefixes
      case 0x64: case 0x65: case 0x66: case 0x67:  // segment, operand and address size
      case 0xF0: case 0xF2: case 0xF3:             // lock and repeat
        continue;
      // clang-format on
      case 0x0F: return bytes[i + 1] == 0x0D || bytes[i + 1] == 0x18;
      default: return false;
    }
  }
  return false;
}
