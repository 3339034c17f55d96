// The frame's record lies at the frame itself (x86-64, aarch64, s390x).
#include "runtime/caller_frame.h"

const FrameRecord* RecordOf(FramePointer frame) { return static_cast<const FrameRecord*>(frame); }
