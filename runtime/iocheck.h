// Run-time error stops: the pending error, the I/O check after every item and the
// raising of an error.
#pragma once

#include <cstdint>

#include "runtime/caller_frame.h"

extern std::uint16_t ErrorCode;
// Place of the pending error; set means an error is pending.
extern CodePointer ErrorAddr;
// Frame at which the report's backtrace starts.
extern FramePointer ErrorBase;

// Stops the program with run-time error InOutRes when an I/O result is pending.
void IOCheck();
[[noreturn]] void RunError(std::uint16_t number);
[[noreturn]] void HandleError(std::int32_t number);
// Raises the error at the return address stored in the frame, with the backtrace from its link.
[[noreturn]] void HandleErrorFrame(std::int32_t number, FramePointer frame);
// Records the error and halts with the number's low 8 bits; inside the report's frame walk
// it only ends that walk, and the termination under way goes on.
[[noreturn]] void HandleErrorAddrFrame(std::int32_t number, CodePointer address,
                                       FramePointer frame);
