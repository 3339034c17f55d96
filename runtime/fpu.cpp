// Loading the floating-point modes and clearing the pending x87 exceptions.
#include "runtime/fpu.h"

bool Has_SSE_Support = false;
volatile bool OS_Supports_SSE = false;
volatile bool SSE_Check = false;

void SysInitFPU() {
  asm volatile("fldcw %0" : : "m"(Default8087CW));
  if (Has_SSE_Support) asm volatile("ldmxcsr %0" : : "m"(MXCSR));
}

void SysResetFPU() { asm volatile("fnclex"); }
