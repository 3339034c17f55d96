// Processor faults become run-time errors: the handler records a fault and sends the
// faulting thread on to JumpToHandleErrorFrame, which raises the error on that thread.
#pragma once

#include <cstdint>

#include "runtime/frames.h"

inline constexpr std::uint8_t MaxExceptLevel = 16;

// Recorded faults not yet turned into run-time errors, and their records.
extern std::uint8_t ExceptLevel;
extern CodePointer ExceptEip[MaxExceptLevel];
extern std::uint8_t ExceptError[MaxExceptLevel];
extern bool ResetFPU[MaxExceptLevel];

void Install_Exception_Handlers();
void Remove_Exception_Handlers();

// Entered by the faulting thread with its registers, the fault address standing as this
// call's return address; takes the last record and raises its error.
[[noreturn]] void JumpToHandleErrorFrame();

// The instruction at the address is a prefetch, behind any prefixes; false when unreadable.
bool Is_Prefetch(CodePointer address);
