// Processors without the x87 compute the extended arithmetic in software, which raises its
// own faults: the floating-point unit keeps the system's defaults (to nearest, no traps),
// and nothing is ever pending to clear.
#include "runtime/fpu.h"

void SysInitFPU() {}

void SysResetFPU() {}
