// The saved registers of aarch64: a call leaves its return address in x30, the frame
// pointer is x29. Nothing floating-point traps (see runtime/no_x87/fpu.cpp).
#include "runtime/posix/fault_context.h"

namespace {

constexpr int LinkRegister = 30;

}  // namespace

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t StackRedZone = 0;

std::uintptr_t FaultPlace(const mcontext_t& context) { return context.pc; }

std::uintptr_t StackPointer(const mcontext_t& context) { return context.sp; }

bool EnterAsCalled(mcontext_t& context, void (*routine)(), std::uintptr_t top) {
  context.regs[LinkRegister] = context.pc;
  context.sp = top & ~std::uintptr_t{15};
  context.pc = reinterpret_cast<std::uintptr_t>(routine);
  return true;
}

void ClearPendingExceptions(mcontext_t&) {}

// No trial instruction runs on this processor.
bool EndsRefusedTrial(int, mcontext_t&) { return false; }
