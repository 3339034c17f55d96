// Processors without the x87 compute the extended arithmetic in software, which raises its
// own faults: the floating-point unit keeps the system's defaults (to nearest, no traps),
// nothing is ever pending to clear, and there is no SSE to look for.
#include "runtime/fpu.h"

void SysInitFPU() {}

void SysResetFPU() {}

void SetupProcessorFeatures() {}
