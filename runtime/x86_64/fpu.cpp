// Loading the floating-point modes and clearing the pending x87 exceptions.
#include "runtime/fpu.h"

#include "runtime/processor_features.h"

void SysInitFPU() {
  asm volatile("fldcw %0" : : "m"(Default8087CW));
  if (Has_SSE_Support) asm volatile("ldmxcsr %0" : : "m"(MXCSR));
}

void SysResetFPU() { asm volatile("fnclex"); }
