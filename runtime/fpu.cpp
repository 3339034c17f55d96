// Loading the floating-point modes and clearing the pending exceptions.
#include "runtime/fpu.h"

#include "runtime/processor_features.h"
#include "textio/extended.h"

void SysInitFPU() {
#if EXTENDED_IN_SOFTWARE
  SetSoftTrapHandler(ExtendedTrap);
#endif
  LoadExtendedControl(Default8087CW);
  if (Has_SSE_Support) asm volatile("ldmxcsr %0" : : "m"(MXCSR));
}

void SysResetFPU() { ClearExtendedExceptions(); }
