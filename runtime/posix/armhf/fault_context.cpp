// The saved registers of 32-bit ARM: a call leaves its return address in lr, the frame
// pointer of ARM code is fp. Nothing floating-point traps (see runtime/no_x87/fpu.cpp).
#include "runtime/posix/fault_context.h"

#include "runtime/posix/leaf_frame.h"

namespace {

// The processor state's bit for Thumb code (an address with its lowest bit set is Thumb
// code), and the bits of a Thumb IT block, which an entered routine must not inherit.
constexpr unsigned long ThumbState = 1u << 5;
constexpr unsigned long IfThenState = 0x0600FC00;

}  // namespace

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t StackRedZone = 0;

std::uintptr_t FaultPlace(const mcontext_t& context) { return context.arm_pc; }

std::uintptr_t StackPointer(const mcontext_t& context) { return context.arm_sp; }

bool EnterAsCalled(mcontext_t& context, void (*routine)(), std::uintptr_t top) {
  std::uintptr_t sp = top & ~std::uintptr_t{7};
  std::uintptr_t frame = context.arm_fp;
  if (!GiveLeafFrameItsRecord(frame, context.arm_lr, sp)) return false;
  const bool thumb = (context.arm_cpsr & ThumbState) != 0;
  const auto entry = reinterpret_cast<std::uintptr_t>(routine);
  context.arm_fp = frame;
  context.arm_lr = context.arm_pc | static_cast<std::uintptr_t>(thumb);
  context.arm_sp = sp;
  context.arm_pc = entry & ~std::uintptr_t{1};
  const unsigned long state = context.arm_cpsr & ~(ThumbState | IfThenState);
  context.arm_cpsr = (entry & 1) != 0 ? state | ThumbState : state;
  return true;
}

void ClearPendingExceptions(mcontext_t&) {}

// No trial instruction runs on this processor.
bool EndsRefusedTrial(int, mcontext_t&) { return false; }
