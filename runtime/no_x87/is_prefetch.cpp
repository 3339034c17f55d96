// A prefetch never faults on processors without the x87 (aarch64, riscv64): no fault is one.
#include "runtime/is_prefetch.h"

bool Is_Prefetch(CodePointer) { return false; }
