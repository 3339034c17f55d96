// Processor faults arrive as signals. The handler runs on its own stack, records the fault
// and edits the interrupted context so that the faulting thread, once the handler has
// returned, enters JumpToHandleErrorFrame as if the faulting instruction had called it.
#include <sys/ucontext.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include "runtime/caller_frame.h"
#include "runtime/exception_handlers.h"
#include "runtime/is_prefetch.h"
#include "runtime/jump_to_handle_error_frame.h"
#include "runtime/own_memory.h"
#include "runtime/posix/signal_faults.h"
#include "runtime/processor_features.h"

namespace {

constexpr int FaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

// Set once termination has removed the handlers: a fault from then on takes the signal's
// default action, as it would without them.
volatile bool Removed = false;

// The handler's own stack, so that a stack overflow can still be handled.
alignas(16) unsigned char SignalStack[64 * 1024];

// Where the error path runs when the faulting stack has no room left for it.
constexpr std::size_t RescueStackSize = 256 * 1024;
alignas(16) unsigned char RescueStack[RescueStackSize];

// The room that the error path (termination and the report) needs below its return slot.
constexpr std::size_t ContinuationRoom = 32 * 1024;
unsigned char RoomProbe[ContinuationRoom + 8];

// The System V ABI lets a function keep 128 bytes below its stack pointer.
constexpr std::uintptr_t RedZone = 128;

constexpr std::uint16_t X87ExceptionFlags = 0x80FF;  // the flags, stack fault, ES and B
constexpr std::uint32_t SseExceptionFlags = 0x3F;

const auto RescueBase = reinterpret_cast<std::uintptr_t>(RescueStack);

bool OnRescueStack(std::uintptr_t sp) { return sp >= RescueBase && sp <= RescueBase + RescueStackSize; }

// The faulting stack's bounds are unknown: the kernel tells whether the room below is there.
bool HasRoom(std::uintptr_t slot) {
  return ReadOwnMemory(reinterpret_cast<const void*>(slot - ContinuationRoom), RoomProbe, sizeof RoomProbe);
}

// Pushes the fault address as a return address and points the context at
// JumpToHandleErrorFrame; rbp keeps the faulting frame. False when no stack can take it.
bool SendToErrorPath(mcontext_t& context) {
  greg_t* registers = context.gregs;
  const auto sp = static_cast<std::uintptr_t>(registers[REG_RSP]);
  const auto faultPlace = static_cast<std::uintptr_t>(registers[REG_RIP]);
  // Below the red zone, aligned as right after a call.
  std::uintptr_t slot = ((sp - RedZone) & ~std::uintptr_t{15}) - 8;
  if (OnRescueStack(sp)) {
    // A fault on the error path that already runs on the rescue stack: go on below it.
    if (slot < RescueBase + ContinuationRoom) return false;
    std::memcpy(reinterpret_cast<void*>(slot), &faultPlace, sizeof faultPlace);
  } else if (!HasRoom(slot) || !WriteOwnMemory(reinterpret_cast<void*>(slot), &faultPlace, sizeof faultPlace)) {
    slot = RescueBase + RescueStackSize - 8;
    std::memcpy(reinterpret_cast<void*>(slot), &faultPlace, sizeof faultPlace);
  }
  registers[REG_RSP] = static_cast<greg_t>(slot);
  registers[REG_RIP] = reinterpret_cast<greg_t>(&JumpToHandleErrorFrame);
  return true;
}

// The interrupted thread gets its floating-point state back on return: without its pending
// exception flags, so that the error path's first waiting x87 instruction does not trap again.
void ClearPendingExceptions(mcontext_t& context) {
  if (context.fpregs == nullptr) return;
  context.fpregs->swd = static_cast<std::uint16_t>(context.fpregs->swd & ~X87ExceptionFlags);
  context.fpregs->mxcsr &= ~SseExceptionFlags;
}

// The signal's default action: a fault recurs once the handler returns; a sent signal is
// sent again and arrives then.
void FallBackToDefault(int signal, const siginfo_t& info) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  if (info.si_code <= 0) raise(signal);
}

void FaultHandler(int signal, siginfo_t* info, void* uc) {
  if (Removed) {
    FallBackToDefault(signal, *info);
    return;
  }
  mcontext_t& context = static_cast<ucontext_t*>(uc)->uc_mcontext;
  greg_t& rip = context.gregs[REG_RIP];
  const bool byProcessor = info->si_code > 0;
  if (byProcessor && signal == SIGILL && SSE_Check) {
    OS_Supports_SSE = false;
    rip += 3;
    return;
  }
  if (byProcessor && (signal == SIGSEGV || signal == SIGBUS) && Is_Prefetch(reinterpret_cast<CodePointer>(rip))) return;
  const FaultMapping fault = MapSignalFault(signal, info->si_code);
  const auto place = reinterpret_cast<CodePointer>(rip);
  if (fault.Number == 0 || ExceptLevel >= MaxExceptLevel || !SendToErrorPath(context)) {
    FallBackToDefault(signal, *info);
    return;
  }
  ExceptEip[ExceptLevel] = place;
  ExceptError[ExceptLevel] = fault.Number;
  ResetFPU[ExceptLevel] = fault.ResetFPU;
  ++ExceptLevel;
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
