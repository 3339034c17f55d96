// Processor faults arrive as signals. The handler runs on its own stack, records the fault
// and edits the interrupted context so that the faulting thread, once the handler has
// returned, enters JumpToHandleErrorFrame as if the faulting instruction had called it.
#include <csignal>
#include <cstdint>

#include "runtime/caller_frame.h"
#include "runtime/exception_handlers.h"
#include "runtime/is_prefetch.h"
#include "runtime/jump_to_handle_error_frame.h"
#include "runtime/own_memory.h"
#include "runtime/put_back.h"
#include "runtime/posix/fault_context.h"
#include "runtime/posix/signal_faults.h"

namespace {

constexpr int FaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

// Set once termination has removed the handlers: a fault from then on takes the signal's
// default action, as it would without them.
volatile bool Removed = false;

// The handler's own stack, so that a stack overflow can still be handled.
alignas(16) unsigned char SignalStack[64 * 1024];

// Where the error path runs when the faulting stack has no room left for it.
constexpr std::size_t RescueStackSize = std::size_t{256} * 1024;
alignas(16) unsigned char RescueStack[RescueStackSize];

// The room that the error path (termination and the report) needs below its return slot.
constexpr std::size_t ContinuationRoom = std::size_t{32} * 1024;
unsigned char RoomProbe[ContinuationRoom + 8];

const auto RescueBase = reinterpret_cast<std::uintptr_t>(RescueStack);
const std::uintptr_t RescueTop = RescueBase + RescueStackSize;

bool OnRescueStack(std::uintptr_t sp) { return sp >= RescueBase && sp <= RescueTop; }

// The faulting stack's bounds are unknown: the kernel tells whether the room below is there.
bool HasRoom(std::uintptr_t top) {
  return ReadOwnMemory(reinterpret_cast<const void*>(top - ContinuationRoom), RoomProbe,
                       sizeof RoomProbe);
}

// The error path goes on below the faulting stack pointer, or on the rescue stack when
// the faulting stack has no room. False when no stack can take it.
bool SendToErrorPath(mcontext_t& context) {
  const std::uintptr_t sp = StackPointer(context);
  const std::uintptr_t top = sp - StackRedZone;
  if (OnRescueStack(sp)) {
    // A fault on the error path that already runs on the rescue stack: go on below it.
    return top >= RescueBase + ContinuationRoom + 16 &&
           EnterAsCalled(context, JumpToHandleErrorFrame, top);
  }
  if (HasRoom(top) && EnterAsCalled(context, JumpToHandleErrorFrame, top)) return true;
  return EnterAsCalled(context, JumpToHandleErrorFrame, RescueTop);
}

// The signal's default action, once what the program changed outside is put back: a fault
// recurs once the handler returns; a sent signal is sent again and arrives then.
void FallBackToDefault(int signal, const siginfo_t& info) {
  PutBackBeforeEnd();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // Inside the handler nothing is left to do should either call fail.
  static_cast<void>(sigaction(signal, &action, nullptr));
  if (info.si_code <= 0) static_cast<void>(raise(signal));
}

void FaultHandler(int signal, siginfo_t* info, void* uc) {
  if (Removed) {
    FallBackToDefault(signal, *info);
    return;
  }
  mcontext_t& context = static_cast<ucontext_t*>(uc)->uc_mcontext;
  const bool byProcessor = info->si_code > 0;
  if (byProcessor && EndsRefusedTrial(signal, context)) return;
  const auto place = reinterpret_cast<CodePointer>(FaultPlace(context));
  if (byProcessor && (signal == SIGSEGV || signal == SIGBUS) && Is_Prefetch(place)) return;
  const FaultMapping fault = MapSignalFault(signal, info->si_code);
  if (fault.Number == 0 || ExceptLevel >= MaxExceptLevel || !SendToErrorPath(context)) {
    FallBackToDefault(signal, *info);
    return;
  }
  RecordFault(place, fault.Number, fault.ResetFPU);
  ClearPendingExceptions(context);
}

}  // namespace

void Install_Exception_Handlers() {
  stack_t stack{};
  stack.ss_sp = SignalStack;
  stack.ss_size = sizeof SignalStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = FaultHandler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A fault inside the handler itself then ends the process instead of nesting.
  sigemptyset(&action.sa_mask);
  for (const int signal : FaultSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : FaultSignals) sigaction(signal, &action, nullptr);
}

// The end of the process discards the handlers and their stack, so nothing is given back to
// the system: the handlers only stop taking faults.
void Remove_Exception_Handlers() { Removed = true; }
