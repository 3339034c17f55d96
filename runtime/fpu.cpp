// Loading the floating-point modes and clearing the pending exceptions.
#include "runtime/fpu.h"

#include "textio/extended.h"

void SysInitFPU() {
#if EXTENDED_IN_SOFTWARE
  SetSoftTrapHandler(ExtendedTrap);
#endif
  LoadExtendedControl(Default8087CW);
  InitProcessorFPU();
}

void SysResetFPU() { ClearExtendedExceptions(); }
