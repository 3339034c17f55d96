// Processors without the x87 compute the extended arithmetic in software, which raises its
// own faults: their floating-point unit keeps the system's defaults (to nearest, no traps).
#include "runtime/fpu.h"

void InitProcessorFPU() {}
