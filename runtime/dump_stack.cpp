// The report's backtrace: one line per caller along the frame chain, under protection.
#include "runtime/dump_stack.h"

#include <csetjmp>
#include <cstdint>

#include "runtime/backtrace.h"
#include "runtime/caller_frame.h"
#include "textio/filedevice.h"
#include "textio/write.h"

namespace {

std::jmp_buf WalkEnd;
volatile bool Walking = false;

void WalkFrames(TextRec& t, FramePointer frame) {
  const bool device = Do_IsDevice(t.Handle);
  // Only a climbing chain is followed: each frame must lie above the one before it.
  auto previous = reinterpret_cast<std::uintptr_t>(frame) - 1;
  std::int32_t count = 0;
  while (reinterpret_cast<std::uintptr_t>(frame) > previous) {
    const CodePointer address = Get_Caller_Addr(frame);
    // NOLINTNEXTLINE(misc-misplaced-const): the frame's address is what stays fixed
    const FramePointer caller = Get_Caller_Frame(frame);
    if (address == nullptr) return;
    WriteString(0, t, BackTraceStrFunc(address));
    WriteLineEnd(t);
    if (caller == nullptr) return;
    ++count;
    if ((count > Max_Frame_Dump && device) || count > MaxFramesElsewhere) return;
    previous = reinterpret_cast<std::uintptr_t>(frame);
    frame = caller;
  }
}

}  // namespace

void Dump_Stack(TextRec& t, FramePointer frame) {
  // A fault while a frame is read reaches HandleErrorAddrFrame, which jumps back here.
  // Not an exception: the fault arrives in a signal handler, through which none can be thrown,
  // and only trivially destructible frames lie between the setjmp and the longjmp.
  if (setjmp(WalkEnd) == 0) {  // NOLINT(cert-err52-cpp)
    Walking = true;
    WalkFrames(t, frame);
  }
  Walking = false;
}

void EndProtectedWalk() {
  if (!Walking) return;
  Walking = false;
  std::longjmp(WalkEnd, 1);  // NOLINT(cert-err52-cpp): see Dump_Stack
}
