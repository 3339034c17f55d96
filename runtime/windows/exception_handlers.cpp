// Processor faults arrive at the unhandled-exception filter, on the faulting thread. The
// filter records the fault and edits the context so that the thread, once resumed, enters
// JumpToHandleErrorFrame as if the faulting instruction had called it: the fault's place
// is that call's return address and rbp still holds the faulting frame. Code without a
// frame of its own (a leaf that keeps nothing on the stack) enters it as if it had jumped
// there, so the leaf's return address stands as that of the call.
#include <windows.h>

#include <cstdint>

#include "runtime/caller_frame.h"
#include "runtime/exception_handlers.h"
#include "runtime/is_prefetch.h"
#include "runtime/jump_to_handle_error_frame.h"
#include "runtime/processor_features.h"
#include "runtime/windows/exception_faults.h"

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

constexpr LONG ContinueExecution = EXCEPTION_CONTINUE_EXECUTION;
constexpr LONG ContinueSearch = EXCEPTION_CONTINUE_SEARCH;

// The SSE trial instruction is 3 bytes long.
constexpr DWORD64 SseTrialLength = 3;

// Stack kept free for the error path when the stack overflows.
constexpr ULONG OverflowReserve = 64 * 1024;

// The stack-segment selector at the entry point: a fault on another stack is left alone.
WORD EntryStackSegment = 0;

LONG Resume(EXCEPTION_RECORD& record) {
  record.ExceptionCode = 0;
  return ContinueExecution;
}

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

extern "C" LONG WINAPI syswin32_i386_exception_handler(EXCEPTION_POINTERS* pointers) {
  EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  CONTEXT& context = *pointers->ContextRecord;
  if (context.SegSs != EntryStackSegment) return ContinueSearch;
  const DWORD code = record.ExceptionCode;
  if (code == STATUS_ILLEGAL_INSTRUCTION && SSE_Check) {
    OS_Supports_SSE = false;
    context.Rip += SseTrialLength;
    return Resume(record);
  }
  const auto place = reinterpret_cast<CodePointer>(context.Rip);
  if (code == STATUS_ACCESS_VIOLATION && Is_Prefetch(place)) return Resume(record);
  if (ExceptLevel >= MaxExceptLevel) return ContinueSearch;
  const ExceptionFault fault = MapExceptionCode(code);
  RecordFault(place, fault.Number, fault.ResetFPU);
  if (HasFrameOfItsOwn(context)) {
    FaultPlace = place;
    FaultPath = reinterpret_cast<CodePointer>(&JumpToHandleErrorFrame);
    context.Rip = reinterpret_cast<DWORD64>(&FaultResumption);
  } else {
    context.Rip = reinterpret_cast<DWORD64>(&JumpToHandleErrorFrame);
  }
  return Resume(record);
}

void Install_Exception_Handlers() {
  asm("movw %%ss, %0" : "=r"(EntryStackSegment));
  ULONG reserve = OverflowReserve;
  SetThreadStackGuarantee(&reserve);
  SetUnhandledExceptionFilter(syswin32_i386_exception_handler);
}

void Remove_Exception_Handlers() { SetUnhandledExceptionFilter(nullptr); }
