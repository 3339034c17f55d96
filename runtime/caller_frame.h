// Stack frames as the frame-pointer chain lays them out: a frame is the address that the
// frame pointer holds, and each frame keeps a record of its caller's frame link and the
// return address into the caller. Where the record lies is the processor's own layout:
// at the frame on x86-64 ([rbp] the link, [rbp + 8] the return address) and aarch64
// ([x29] and [x29 + 8]), right below it on riscv64 ([s0 - 16] and [s0 - 8]) and in 32-bit ARM
// code ([fp - 4] and [fp]); on s390x a frame is the stack pointer the routine was called
// with, and its record is the register save area there (the back chain at [sp], the saved
// r14 at [sp + 112]).
// Where the compiler keeps rbp elsewhere within a frame (Windows x64), a frame is the place
// where the prologue saved the caller's rbp, right below the return address, and the
// caller's frame is found with the unwind data of the caller's code.
#pragma once

#include <cstdint>

using CodePointer = const void*;
using FramePointer = void*;

struct FrameRecord {
  FramePointer Link;
#if defined(__s390x__)
  std::uint64_t SavedBeforeReturnRegister[13];  // r2 to r13 and the word before them
#endif
  CodePointer ReturnAddress;
};

// The record of a non-null frame.
const FrameRecord* RecordOf(FramePointer frame);

// The caller's frame; none for a null frame and for the outermost routine's frame.
FramePointer Get_Caller_Frame(FramePointer frame);

// The return address stored in a frame; none for a null frame.
inline CodePointer Get_Caller_Addr(FramePointer frame) {
  return frame ? RecordOf(frame)->ReturnAddress : nullptr;
}
