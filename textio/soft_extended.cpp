// The control and status words of the software extended type, and its trap.
#include "textio/soft_extended.h"

#include <csignal>
#include <cstdlib>

namespace {

// Every exception masked, as the x87 starts.
std::uint16_t ControlWord = 0x037F;
std::uint16_t StatusWord = 0;

void RaiseFloatingPointSignal(std::uint16_t, void*) {
  static_cast<void>(std::raise(SIGFPE));  // ends the process; where it does not, abort does
  std::abort();
}

SoftTrapHandler TrapHandler = RaiseFloatingPointSignal;

}  // namespace

// Out of line and called straight from the code of the operation, so that the return
// address in this frame is the place of the operation.
__attribute__((noinline)) void NoteSoftExceptions(std::uint16_t exceptions) {
  StatusWord = static_cast<std::uint16_t>(StatusWord | exceptions);
  const unsigned unmasked = exceptions & ~ControlWord;
  if (unmasked == 0) return;
  const std::uint16_t first = (unmasked & ExtendedInvalid) != 0      ? ExtendedInvalid
                              : (unmasked & ExtendedZeroDivide) != 0 ? ExtendedZeroDivide
                                                                     : ExtendedOverflow;
  TrapHandler(first, __builtin_frame_address(0));
  // Kept from becoming a tail call, which would hand on a frame already given up (aarch64
  // and riscv64 reuse its place for the handler's own).
  asm volatile("" ::: "memory");
}

void SetSoftTrapHandler(SoftTrapHandler handler) { TrapHandler = handler; }

void LoadSoftControl(std::uint16_t controlWord) { ControlWord = controlWord; }

std::uint16_t SoftControl() { return ControlWord; }

std::uint16_t SoftExceptions() { return StatusWord; }

void ClearSoftExceptions() { StatusWord = 0; }
