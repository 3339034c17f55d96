// Stack frames as the frame-pointer chain lays them out: a frame is the address in rbp;
// [frame] holds the caller's frame link, [frame + 8] the return address into the caller.
// Where the compiler keeps rbp elsewhere within a frame (Windows x64), a frame is the place
// where the prologue saved the caller's rbp, right below the return address, and the
// caller's frame is found with the unwind data of the caller's code.
#pragma once

using CodePointer = const void*;
using FramePointer = void*;

// The caller's frame; none for a null frame and for the outermost routine's frame.
FramePointer Get_Caller_Frame(FramePointer frame);

// The return address stored in a frame; none for a null frame.
inline CodePointer Get_Caller_Addr(FramePointer frame) {
  return frame ? static_cast<CodePointer const*>(frame)[1] : nullptr;
}
