// Whether SSE can be used: the processor must report it and the system must let it run.
#include "runtime/processor_features.h"

#if __has_include(<sys/platform/x86.h>)
// A C header: its inline functions return _Bool, which C++ spells bool.
// NOLINTNEXTLINE(bugprone-reserved-identifier): C's own keyword
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <cpuid.h>
#endif

namespace {
// Whether the processor reports SSE. CPUID traps to the host in a virtual machine, some
// microseconds each time, so it is asked as seldom as the system allows.
bool ProcessorReportsSse() {
#if __has_include(<sys/platform/x86.h>)
  // The C library asked CPUID at its own start and keeps the answers.
  return CPU_FEATURE_PRESENT(SSE);
#elif defined(__x86_64__)
  // Every x86-64 processor has CPUID and its leaf 1, so one CPUID asks for the features;
  // __get_cpuid would ask for the highest leaf first, a second CPUID.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(1, eax, ebx, ecx, edx);
  return (edx & bit_SSE) != 0;
#else
  // An i386 processor may lack CPUID itself, or its leaf 1: __get_cpuid asks for both.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE) != 0;
#endif
}
}  // namespace

void SetupProcessorFeatures() {
  if (!ProcessorReportsSse()) return;
  OS_Supports_SSE = true;
  SSE_Check = true;
  // A 3-byte instruction (0F 28 C0): should the system refuse it, the fault handler sees
  // SSE_Check, clears OS_Supports_SSE and resumes after it.
  asm volatile("movaps %%xmm0, %%xmm0" : : : "memory");
  SSE_Check = false;
  Has_SSE_Support = OS_Supports_SSE;
}
