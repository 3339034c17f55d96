// The saved registers of riscv64: a call leaves its return address in ra, the frame
// pointer is s0. Nothing floating-point traps (see runtime/no_x87/fpu.cpp).
#include "runtime/posix/fault_context.h"

#include "runtime/caller_frame.h"
#include "runtime/own_memory.h"

namespace {

// A routine that calls none saves only its caller's s0, right below its frame, and keeps
// its return address in ra: then the word below the frame is a frame link (null, or a
// frame above this one), where a record's last word would be a code address.
bool IsLeafFrame(std::uintptr_t frame, std::uintptr_t& link) {
  return ReadOwnMemory(reinterpret_cast<const void*>(frame - sizeof link), &link, sizeof link) &&
         (link == 0 || link > frame);
}

}  // namespace

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t StackRedZone = 0;

std::uintptr_t FaultPlace(const mcontext_t& context) { return context.__gregs[REG_PC]; }

std::uintptr_t StackPointer(const mcontext_t& context) { return context.__gregs[REG_SP]; }

bool EnterAsCalled(mcontext_t& context, void (*routine)(), std::uintptr_t top) {
  std::uintptr_t sp = top & ~std::uintptr_t{15};
  std::uintptr_t link = 0;
  // A faulting leaf gets a whole record, on the new stack, so that the walk goes on from
  // it to its caller.
  if (IsLeafFrame(context.__gregs[REG_S0], link)) {
    const FrameRecord record{reinterpret_cast<FramePointer>(link),
                             reinterpret_cast<CodePointer>(context.__gregs[REG_RA])};
    sp -= sizeof record;
    if (!WriteOwnMemory(reinterpret_cast<void*>(sp), &record, sizeof record)) return false;
    context.__gregs[REG_S0] = sp + sizeof record;
  }
  context.__gregs[REG_RA] = context.__gregs[REG_PC];
  context.__gregs[REG_SP] = sp;
  context.__gregs[REG_PC] = reinterpret_cast<std::uintptr_t>(routine);
  return true;
}

void ClearPendingExceptions(mcontext_t&) {}

// No trial instruction runs on this processor.
bool EndsRefusedTrial(int, mcontext_t&) { return false; }
