// Processor faults arrive at the unhandled-exception filter, on the faulting thread. The
// filter records the fault and edits the context so that the thread, once resumed, enters
// JumpToHandleErrorFrame as if the faulting instruction had called it: the fault's place
// is that call's return address and the frame pointer still holds the faulting frame
// (runtime/windows/<processor>/fault_context.cpp).
#include <windows.h>

#include <cstdint>

#include "runtime/caller_frame.h"
#include "runtime/exception_handlers.h"
#include "runtime/is_prefetch.h"
#include "runtime/jump_to_handle_error_frame.h"
#include "runtime/processor_features.h"
#include "runtime/windows/exception_faults.h"
#include "runtime/windows/fault_context.h"

namespace {

constexpr LONG ContinueExecution = EXCEPTION_CONTINUE_EXECUTION;
constexpr LONG ContinueSearch = EXCEPTION_CONTINUE_SEARCH;

// Stack kept free for the error path when the stack overflows.
constexpr ULONG OverflowReserve = 64 * 1024;

// The stack-segment selector at the entry point: a fault on another stack is left alone.
WORD EntryStackSegment = 0;

LONG Resume(EXCEPTION_RECORD& record) {
  record.ExceptionCode = 0;
  return ContinueExecution;
}

}  // namespace

extern "C" LONG WINAPI syswin32_i386_exception_handler(EXCEPTION_POINTERS* pointers) {
  EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  CONTEXT& context = *pointers->ContextRecord;
  if (context.SegSs != EntryStackSegment) return ContinueSearch;
  const DWORD code = record.ExceptionCode;
  if (code == STATUS_ILLEGAL_INSTRUCTION && SSE_Check) {
    OS_Supports_SSE = false;
    SkipSseTrial(context);
    return Resume(record);
  }
  const CodePointer place = FaultingInstruction(context);
  if (code == STATUS_ACCESS_VIOLATION && Is_Prefetch(place)) return Resume(record);
  if (ExceptLevel >= MaxExceptLevel) return ContinueSearch;
  const ExceptionFault fault = MapExceptionCode(code);
  RecordFault(place, fault.Number, fault.ResetFPU);
  EnterErrorPath(context, place);
  return Resume(record);
}

void Install_Exception_Handlers() {
  asm("movw %%ss, %0" : "=r"(EntryStackSegment));
  ULONG reserve = OverflowReserve;
  SetThreadStackGuarantee(&reserve);
  SetUnhandledExceptionFilter(syswin32_i386_exception_handler);
}

void Remove_Exception_Handlers() { SetUnhandledExceptionFilter(nullptr); }
