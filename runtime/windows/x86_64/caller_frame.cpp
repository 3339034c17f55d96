// GCC on Windows x64 points rbp anywhere within a frame that its unwind data says, but
// every routine that calls others first saves its caller's rbp, right below the return
// address (only leaves go without a frame, and a leaf is never anyone's caller).
// From that place, the return address and the saved rbp, the system's unwinder finds
// where the caller's own return address lies.
#include <windows.h>

#include "runtime/caller_frame.h"

FramePointer Get_Caller_Frame(FramePointer frame) {
  if (!frame) return nullptr;
  const auto* slots = static_cast<const DWORD64*>(frame);
  // The outermost routine is called with rbp = 0.
  if (slots[0] == 0) return nullptr;
  CONTEXT caller{};
  caller.Rip = slots[1];
  caller.Rsp = reinterpret_cast<DWORD64>(frame) + 2 * sizeof(DWORD64);
  caller.Rbp = slots[0];
  DWORD64 imageBase = 0;
  PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(caller.Rip, &imageBase, nullptr);
  // Code without unwind data is not ours: the chain ends there.
  if (!function) return nullptr;
  void* handlerData = nullptr;
  DWORD64 establisher = 0;
  RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, caller.Rip, function, &caller, &handlerData,
                   &establisher, nullptr);
  // The unwound stack pointer is just above the caller's return address.
  return reinterpret_cast<FramePointer>(caller.Rsp - 2 * sizeof(DWORD64));
}
