// Raising run-time errors: the I/O check, RunError, HandleError and the common path.
#include "runtime/iocheck.h"

#include "runtime/caller_frame.h"
#include "runtime/dump_stack.h"
#include "runtime/termination.h"
#include "textio/inoutres.h"

std::uint16_t ErrorCode = 0;
CodePointer ErrorAddr = nullptr;
FramePointer ErrorBase = nullptr;

// Each of these reads its own frame, so none may be inlined into its caller.
__attribute__((noinline)) void IOCheck() {
  if (InOutRes == 0) return;
  const std::uint16_t number = InOutRes;
  // Cleared first, so that the report can still be written.
  InOutRes = 0;
  HandleErrorFrame(number, __builtin_frame_address(0));
}

__attribute__((noinline)) void RunError(std::uint16_t number) {
  ErrorCode = number;
  ErrorAddr = __builtin_return_address(0);
  ErrorBase = Get_Caller_Frame(__builtin_frame_address(0));
  Halt(static_cast<std::uint8_t>(number));
}

__attribute__((noinline)) void HandleError(std::int32_t number) {
  HandleErrorFrame(number, __builtin_frame_address(0));
}

void HandleErrorFrame(std::int32_t number, FramePointer frame) {
  HandleErrorAddrFrame(number, Get_Caller_Addr(frame), Get_Caller_Frame(frame));
}

void HandleErrorAddrFrame(std::int32_t number, CodePointer address, FramePointer frame) {
  ErrorCode = static_cast<std::uint16_t>(number);
  ErrorAddr = address;
  ErrorBase = frame;
  EndProtectedWalk();
  Halt(static_cast<std::uint8_t>(number));
}
