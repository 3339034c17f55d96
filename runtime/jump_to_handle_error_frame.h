// Processor faults become run-time errors: a fault handler records a fault and sends the
// faulting thread on to JumpToHandleErrorFrame, which raises the error on that thread.
#pragma once

#include <cstdint>

#include "runtime/caller_frame.h"

inline constexpr std::uint8_t MaxExceptLevel = 16;

// Recorded faults not yet turned into run-time errors, and their records.
extern std::uint8_t ExceptLevel;
extern CodePointer ExceptEip[MaxExceptLevel];
extern std::uint8_t ExceptError[MaxExceptLevel];
extern bool ResetFPU[MaxExceptLevel];

// A fault's record on top of the others; the handler has seen that there is room.
inline void RecordFault(CodePointer place, std::uint8_t number, bool resetFPU) {
  ExceptEip[ExceptLevel] = place;
  ExceptError[ExceptLevel] = number;
  ResetFPU[ExceptLevel] = resetFPU;
  ++ExceptLevel;
}

// Entered by the faulting thread with its registers, the fault address standing as this
// call's return address; takes the last record and raises its error.
[[noreturn]] void JumpToHandleErrorFrame();
