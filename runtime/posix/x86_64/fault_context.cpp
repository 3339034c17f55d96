// The saved registers of x86-64: the return address goes on the stack, and the x87 and
// SSE status words hold the pending exceptions.
#include "runtime/posix/fault_context.h"

#include <csignal>

#include "runtime/processor_features.h"
#include "runtime/own_memory.h"

namespace {

constexpr std::uint16_t X87ExceptionFlags = 0x80FF;  // the flags, stack fault, ES and B
constexpr std::uint32_t SseExceptionFlags = 0x3F;
// The trial instruction of SetupProcessorFeatures is 3 bytes long.
constexpr greg_t TrialInstructionLength = 3;

}  // namespace

// The System V ABI lets a function keep 128 bytes below its stack pointer.
const std::uintptr_t StackRedZone = 128;

std::uintptr_t FaultPlace(const mcontext_t& context) {
  return static_cast<std::uintptr_t>(context.gregs[REG_RIP]);
}

std::uintptr_t StackPointer(const mcontext_t& context) {
  return static_cast<std::uintptr_t>(context.gregs[REG_RSP]);
}

bool EnterAsCalled(mcontext_t& context, void (*routine)(), std::uintptr_t top) {
  // The fault's place pushed as a return address, aligned as right after a call.
  const std::uintptr_t slot = (top & ~std::uintptr_t{15}) - 8;
  const std::uintptr_t place = FaultPlace(context);
  if (!WriteOwnMemory(reinterpret_cast<void*>(slot), &place, sizeof place)) return false;
  context.gregs[REG_RSP] = static_cast<greg_t>(slot);
  context.gregs[REG_RIP] = reinterpret_cast<greg_t>(routine);
  return true;
}

// Without its pending exception flags the error path's first waiting x87 instruction
// does not trap again.
void ClearPendingExceptions(mcontext_t& context) {
  if (context.fpregs == nullptr) return;
  context.fpregs->swd = static_cast<std::uint16_t>(context.fpregs->swd & ~X87ExceptionFlags);
  context.fpregs->mxcsr &= ~SseExceptionFlags;
}

bool EndsRefusedTrial(int signal, mcontext_t& context) {
  if (signal != SIGILL || !SSE_Check) return false;
  OS_Supports_SSE = false;
  context.gregs[REG_RIP] += TrialInstructionLength;
  return true;
}
