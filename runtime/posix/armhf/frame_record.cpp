// ARM code's frame pointer fp points at the saved return address, and the caller's fp lies
// right below it.
#include "runtime/caller_frame.h"

const FrameRecord* RecordOf(FramePointer frame) {
  return reinterpret_cast<const FrameRecord*>(static_cast<const char*>(frame) -
                                              sizeof(FramePointer));
}
