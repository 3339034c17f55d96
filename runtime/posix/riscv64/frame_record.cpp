// The frame pointer s0 holds the stack pointer at the routine's entry; the prologue saved
// the return address right below it and the caller's s0 below that.
#include "runtime/caller_frame.h"

const FrameRecord* RecordOf(FramePointer frame) {
  return static_cast<const FrameRecord*>(frame) - 1;
}
