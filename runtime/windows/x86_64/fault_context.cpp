// The faulting context of Windows x64. Code without a frame of its own (a leaf that keeps
// nothing on the stack) enters the error path as if it had jumped there, so the leaf's
// return address stands as that of the call.
#include "runtime/windows/fault_context.h"

#include "runtime/jump_to_handle_error_frame.h"

// Read by FaultResumption below: the place of the fault and where the error path begins.
extern "C" {
CodePointer FaultPlace = nullptr;
CodePointer FaultPath = nullptr;
void FaultResumption();
}

// The resumed thread pushes the fault's place itself: the filter cannot, since the system's
// exception dispatch still lives below the stack pointer. A stack pointer off a call's
// alignment (a fault inside a prologue) is aligned first; unwinding the faulting frame then
// goes by its frame register.
asm(R"(
    .text
    .p2align 4
FaultResumption:
    andq $-16, %rsp
    pushq FaultPlace(%rip)
    jmpq *FaultPath(%rip)
)");

namespace {

// The SSE trial instruction is 3 bytes long.
constexpr DWORD64 SseTrialLength = 3;

// Whether the faulting code keeps a frame on the stack: its unwinding takes away more
// than the return address at the stack pointer.
bool HasFrameOfItsOwn(const CONTEXT& fault) {
  CONTEXT caller = fault;
  DWORD64 imageBase = 0;
  PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(caller.Rip, &imageBase, nullptr);
  if (!function) return false;
  void* handlerData = nullptr;
  DWORD64 establisher = 0;
  RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, caller.Rip, function, &caller, &handlerData,
                   &establisher, nullptr);
  return caller.Rsp != fault.Rsp + sizeof(DWORD64);
}

}  // namespace

CodePointer FaultingInstruction(const CONTEXT& context) {
  return reinterpret_cast<CodePointer>(context.Rip);
}

void SkipSseTrial(CONTEXT& context) { context.Rip += SseTrialLength; }

void EnterErrorPath(CONTEXT& context, CodePointer place) {
  if (HasFrameOfItsOwn(context)) {
    FaultPlace = place;
    FaultPath = reinterpret_cast<CodePointer>(&JumpToHandleErrorFrame);
    context.Rip = reinterpret_cast<DWORD64>(&FaultResumption);
  } else {
    context.Rip = reinterpret_cast<DWORD64>(&JumpToHandleErrorFrame);
  }
}
