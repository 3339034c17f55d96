// The probe's riscv64 part: an illegal instruction, and the floating-point control and
// status register, which start-up leaves at the system's defaults.
#include <cstdint>

#include "tests/runtime/probe/probe.h"
#include "textio/write.h"

std::uint32_t ProcessorFloatingPointFlags() {
  std::uint64_t flags = 0;
  asm volatile("frflags %0" : "=r"(flags));
  return static_cast<std::uint32_t>(flags);
}

namespace {

PROBE_STEP void IllegalInstruction() {
  WatchFloatingPointFlags();
  asm volatile("unimp" ::: "memory");
}

const Scenario Scenarios[] = {
    {"illegal", IllegalInstruction},
};

}  // namespace

void WriteProcessorFloatingPointModes() {
  std::uint64_t control = 0;
  asm volatile("frcsr %0" : "=r"(control));
  Say(StdOut(), " fp control=");
  SayHex(StdOut(), static_cast<std::uint32_t>(control), 8);
}

std::span<const Scenario> ProcessorScenarios() { return Scenarios; }
