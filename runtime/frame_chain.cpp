// The frame-pointer chain links the frames: each holds its caller's frame.
#include "runtime/caller_frame.h"

FramePointer Get_Caller_Frame(FramePointer frame) {
  return frame ? RecordOf(frame)->Link : nullptr;
}
