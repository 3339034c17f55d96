// The saved registers of riscv64: a call leaves its return address in ra, the frame
// pointer is s0. Nothing floating-point traps (see runtime/no_x87/fpu.cpp).
#include "runtime/posix/fault_context.h"

#include "runtime/posix/leaf_frame.h"

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t StackRedZone = 0;

std::uintptr_t FaultPlace(const mcontext_t& context) { return context.__gregs[REG_PC]; }

std::uintptr_t StackPointer(const mcontext_t& context) { return context.__gregs[REG_SP]; }

bool EnterAsCalled(mcontext_t& context, void (*routine)(), std::uintptr_t top) {
  std::uintptr_t sp = top & ~std::uintptr_t{15};
  std::uintptr_t frame = context.__gregs[REG_S0];
  if (!GiveLeafFrameItsRecord(frame, context.__gregs[REG_RA], sp)) return false;
  context.__gregs[REG_S0] = frame;
  context.__gregs[REG_RA] = context.__gregs[REG_PC];
  context.__gregs[REG_SP] = sp;
  context.__gregs[REG_PC] = reinterpret_cast<std::uintptr_t>(routine);
  return true;
}

void ClearPendingExceptions(mcontext_t&) {}

// No trial instruction runs on this processor.
bool EndsRefusedTrial(int, mcontext_t&) { return false; }
