// The saved registers of i386: the return address goes on the stack; the x87 status word
// holds its pending exceptions, and where the system saved the SSE state too, MXCSR holds
// SSE's.
#include "runtime/posix/fault_context.h"

#include <csignal>
#include <cstddef>
#include <cstring>

#include "runtime/own_memory.h"
#include "runtime/processor_features.h"

namespace {

constexpr std::uint16_t X87ExceptionFlags = 0x80FF;  // the flags, stack fault, ES and B
constexpr std::uint32_t SseExceptionFlags = 0x3F;
// The trial instruction of SetupProcessorFeatures is 3 bytes long.
constexpr greg_t TrialInstructionLength = 3;

// The saved x87 state in the signal frame: the 387's own layout, then, where its magic
// word is 0, the FXSAVE image, whose MXCSR lies 24 bytes in.
constexpr std::size_t MagicOffset = 110;
constexpr std::size_t MxcsrOffset = 136;

}  // namespace

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t StackRedZone = 0;

std::uintptr_t FaultPlace(const mcontext_t& context) {
  return static_cast<std::uintptr_t>(context.gregs[REG_EIP]);
}

std::uintptr_t StackPointer(const mcontext_t& context) {
  return static_cast<std::uintptr_t>(context.gregs[REG_ESP]);
}

bool EnterAsCalled(mcontext_t& context, void (*routine)(), std::uintptr_t top) {
  // The fault's place pushed as a return address, aligned as right after a call.
  const std::uintptr_t slot = (top & ~std::uintptr_t{15}) - 4;
  const std::uintptr_t place = FaultPlace(context);
  if (!WriteOwnMemory(reinterpret_cast<void*>(slot), &place, sizeof place)) return false;
  context.gregs[REG_ESP] = static_cast<greg_t>(slot);
  context.gregs[REG_EIP] = reinterpret_cast<greg_t>(routine);
  return true;
}

// Without its pending exception flags the error path's first waiting x87 instruction does
// not trap again. The system restores the x87 environment from the 387 layout.
void ClearPendingExceptions(mcontext_t& context) {
  if (context.fpregs == nullptr) return;
  context.fpregs->sw &= ~static_cast<unsigned long>(X87ExceptionFlags);
  auto* state = reinterpret_cast<unsigned char*>(context.fpregs);
  std::uint16_t magic = 0;
  std::memcpy(&magic, state + MagicOffset, sizeof magic);
  if (magic != 0) return;
  std::uint32_t mxcsr = 0;
  std::memcpy(&mxcsr, state + MxcsrOffset, sizeof mxcsr);
  mxcsr &= ~SseExceptionFlags;
  std::memcpy(state + MxcsrOffset, &mxcsr, sizeof mxcsr);
}

bool EndsRefusedTrial(int signal, mcontext_t& context) {
  if (signal != SIGILL || !SSE_Check) return false;
  OS_Supports_SSE = false;
  context.gregs[REG_EIP] += TrialInstructionLength;
  return true;
}
