// Whether a faulting instruction is a prefetch, which some processors report as an access
// violation although it must never fault.
#pragma once

#include "runtime/caller_frame.h"

// The instruction at the address is a prefetch, behind any prefixes; false when unreadable.
bool Is_Prefetch(CodePointer address);
