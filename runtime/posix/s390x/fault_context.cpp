// The saved registers of s390x: a call leaves its return address in r14, the stack pointer
// is r15. A routine's frame is the stack pointer it was called with: its record is the
// register save area there, and the back chain at the stack pointer of a routine that has
// set up its own frame leads to it. Nothing floating-point traps (see runtime/no_x87/fpu.cpp).
#include "runtime/posix/fault_context.h"

#include "runtime/caller_frame.h"
#include "runtime/own_memory.h"

namespace {

constexpr int FrameRegister = 11;
constexpr int ReturnRegister = 14;
constexpr int StackRegister = 15;
// The register save area that a caller keeps for its callee at the callee's stack pointer.
constexpr std::uintptr_t SaveArea = 160;

// The faulting routine's frame. Once its prologue has set up its frame, r11 and r15 both
// point at the back chain that leads to it, and the return address is saved in its record.
// Before that, r15 may have moved down already while r11 still holds the caller's stack
// pointer, which is that frame. A prologue has saved the return address by then and holds
// the back chain (that frame) in r14 to store it; a routine that calls none may never save
// it, and keeps it in r14: then it goes into the record, whose slot is the routine's own.
bool FaultingFrame(const mcontext_t& context, FramePointer& frame) {
  const std::uintptr_t sp = context.gregs[StackRegister];
  const std::uintptr_t fp = context.gregs[FrameRegister];
  if (fp == sp) return ReadOwnMemory(reinterpret_cast<const void*>(sp), &frame, sizeof frame);
  frame = reinterpret_cast<FramePointer>(fp);
  if (context.gregs[ReturnRegister] == fp) return true;
  const auto returnAddress = reinterpret_cast<CodePointer>(context.gregs[ReturnRegister]);
  auto* record = static_cast<FrameRecord*>(frame);
  return WriteOwnMemory(&record->ReturnAddress, &returnAddress, sizeof returnAddress);
}

}  // namespace

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t StackRedZone = 0;

std::uintptr_t FaultPlace(const mcontext_t& context) { return context.psw.addr; }

std::uintptr_t StackPointer(const mcontext_t& context) { return context.gregs[StackRegister]; }

bool EnterAsCalled(mcontext_t& context, void (*routine)(), std::uintptr_t top) {
  // The routine's own frame, whose back chain is the faulting routine's frame.
  const std::uintptr_t frame = (top & ~std::uintptr_t{7}) - SaveArea;
  FramePointer faulting = nullptr;
  if (!FaultingFrame(context, faulting) ||
      !WriteOwnMemory(reinterpret_cast<void*>(frame), &faulting, sizeof faulting))
    return false;
  context.gregs[ReturnRegister] = context.psw.addr;
  context.gregs[StackRegister] = frame;
  context.psw.addr = reinterpret_cast<std::uintptr_t>(routine);
  return true;
}

void ClearPendingExceptions(mcontext_t&) {}

// No trial instruction runs on this processor.
bool EndsRefusedTrial(int, mcontext_t&) { return false; }
