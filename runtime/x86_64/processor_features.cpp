// Whether SSE can be used: the processor must report it and the system must let it run.
#include "runtime/processor_features.h"

#include <cpuid.h>

void SetupProcessorFeatures() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid fails where the processor has no CPUID or no leaf 1.
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (edx & bit_SSE) == 0) return;
  OS_Supports_SSE = true;
  SSE_Check = true;
  // A 3-byte instruction (0F 28 C0): should the system refuse it, the fault handler sees
  // SSE_Check, clears OS_Supports_SSE and resumes after it.
  asm volatile("movaps %%xmm0, %%xmm0" : : : "memory");
  SSE_Check = false;
  Has_SSE_Support = OS_Supports_SSE;
}
