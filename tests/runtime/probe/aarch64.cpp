// The probe's aarch64 part: an illegal instruction, and the floating-point control and
// status registers, which start-up leaves at the system's defaults.
#include <cstdint>

#include "tests/runtime/probe/probe.h"
#include "textio/write.h"

std::uint32_t ProcessorFloatingPointFlags() {
  std::uint64_t status = 0;
  asm volatile("mrs %0, fpsr" : "=r"(status));
  return static_cast<std::uint32_t>(status & 0x9F);  // the cumulative exception flags
}

namespace {

PROBE_STEP void IllegalInstruction() {
  WatchFloatingPointFlags();
  asm volatile("udf #0" ::: "memory");
}

const Scenario Scenarios[] = {
    {"illegal", IllegalInstruction},
};

}  // namespace

void WriteProcessorFloatingPointModes() {
  std::uint64_t control = 0;
  asm volatile("mrs %0, fpcr" : "=r"(control));
  Say(StdOut(), " fp control=");
  SayHex(StdOut(), static_cast<std::uint32_t>(control), 8);
}

std::span<const Scenario> ProcessorScenarios() { return Scenarios; }
