// The SSE unit gets the same policy as the extended arithmetic, where SSE is usable.
#include "runtime/fpu.h"

#include "runtime/processor_features.h"

void InitProcessorFPU() {
  if (Has_SSE_Support) asm volatile("ldmxcsr %0" : : "m"(MXCSR));
}
