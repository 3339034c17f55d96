// The frame-pointer chain links the frames: each holds its caller's frame.
#include "runtime/caller_frame.h"

FramePointer Get_Caller_Frame(FramePointer frame) {
  return frame ? static_cast<FramePointer const*>(frame)[0] : nullptr;
}
