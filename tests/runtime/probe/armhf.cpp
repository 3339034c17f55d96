// The probe's 32-bit ARM part: an illegal instruction, and the floating-point status and
// control register, which start-up leaves at the system's defaults.
#include <cstdint>

#include "tests/runtime/probe/probe.h"
#include "textio/write.h"

namespace {

constexpr std::uint32_t CumulativeFlags = 0x9F;

std::uint32_t StatusAndControl() {
  std::uint32_t value = 0;
  asm volatile("vmrs %0, fpscr" : "=r"(value));
  return value;
}

PROBE_STEP void IllegalInstruction() {
  WatchFloatingPointFlags();
  asm volatile("udf #0" ::: "memory");
}

const Scenario Scenarios[] = {
    {"illegal", IllegalInstruction},
};

}  // namespace

std::uint32_t ProcessorFloatingPointFlags() { return StatusAndControl() & CumulativeFlags; }

void WriteProcessorFloatingPointModes() {
  Say(StdOut(), " fp control=");
  SayHex(StdOut(), StatusAndControl() & ~CumulativeFlags, 8);
}

std::span<const Scenario> ProcessorScenarios() { return Scenarios; }
