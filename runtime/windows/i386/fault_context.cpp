// The faulting context of 32-bit Windows. GCC keeps ebp as the frame pointer of every
// routine, leaves included, so the error path is always entered as if called from the fault.
#include "runtime/windows/fault_context.h"

#include "runtime/jump_to_handle_error_frame.h"

// Read by FaultResumption below: the place of the fault and where the error path begins.
extern "C" {
CodePointer FaultPlace = nullptr;
CodePointer FaultPath = nullptr;
void FaultResumption();
}

// The resumed thread pushes the fault's place itself: the filter cannot, since the system's
// exception dispatch still lives below the stack pointer. The stack is aligned first, as the
// code expects it right after a call. C names carry a leading underscore here.
asm(R"(
    .text
    .p2align 4
_FaultResumption:
    andl $-16, %esp
    pushl _FaultPlace
    jmpl *_FaultPath
)");

namespace {

// The SSE trial instruction is 3 bytes long.
constexpr DWORD SseTrialLength = 3;

}  // namespace

CodePointer FaultingInstruction(const CONTEXT& context) {
  return reinterpret_cast<CodePointer>(context.Eip);
}

void SkipSseTrial(CONTEXT& context) { context.Eip += SseTrialLength; }

void EnterErrorPath(CONTEXT& context, CodePointer place) {
  FaultPlace = place;
  FaultPath = reinterpret_cast<CodePointer>(&JumpToHandleErrorFrame);
  context.Eip = reinterpret_cast<DWORD>(&FaultResumption);
}
