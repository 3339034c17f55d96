// The pending run-time error and the ways of raising one; IOCheck, RunError and
// HandleError are in runtime/iocheck.h.
#pragma once

#include <cstdint>

#include "runtime/frames.h"

extern std::uint16_t ErrorCode;
// Place of the pending error; set means an error is pending.
extern CodePointer ErrorAddr;
// Frame at which the report's backtrace starts.
extern FramePointer ErrorBase;

// Raises the error at the return address stored in the frame, with the backtrace from its link.
[[noreturn]] void HandleErrorFrame(std::int32_t number, FramePointer frame);
// Records the error and halts with the number's low 8 bits; inside the report's frame walk
// it only ends that walk, and the termination under way goes on.
[[noreturn]] void HandleErrorAddrFrame(std::int32_t number, CodePointer address, FramePointer frame);
