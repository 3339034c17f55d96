// The faulting thread's way from a recorded fault to its run-time error.
#include "runtime/jump_to_handle_error_frame.h"

#include "runtime/caller_frame.h"
#include "runtime/fpu.h"
#include "runtime/iocheck.h"

std::uint8_t ExceptLevel = 0;
CodePointer ExceptEip[MaxExceptLevel];
std::uint8_t ExceptError[MaxExceptLevel];
bool ResetFPU[MaxExceptLevel];

void JumpToHandleErrorFrame() {
  // Entered as if called by the faulting instruction: this frame's link is the faulting
  // frame and its return address the fault's place.
  // NOLINTNEXTLINE(misc-misplaced-const): the frame's address is what stays fixed
  const FramePointer frame = __builtin_frame_address(0);
  if (ExceptLevel > 0) --ExceptLevel;
  const CodePointer address = ExceptEip[ExceptLevel];
  const std::uint8_t number = ExceptError[ExceptLevel];
  if (ResetFPU[ExceptLevel]) SysResetFPU();
  HandleErrorAddrFrame(number, address, Get_Caller_Frame(frame));
}
