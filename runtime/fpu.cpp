// Loading the floating-point modes and clearing the pending exceptions.
#include "runtime/fpu.h"

#include "textio/extended.h"

bool Has_SSE_Support = false;
volatile bool OS_Supports_SSE = false;
volatile bool SSE_Check = false;

void SysInitFPU() {
#if EXTENDED_IN_SOFTWARE
  SetSoftTrapHandler(ExtendedTrap);
#endif
  LoadExtendedControl(Default8087CW);
  if (Has_SSE_Support) asm volatile("ldmxcsr %0" : : "m"(MXCSR));
}

void SysResetFPU() { ClearExtendedExceptions(); }
