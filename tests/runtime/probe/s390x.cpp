// The probe's s390x part: an illegal instruction, and the floating-point control register,
// which start-up leaves at the system's defaults.
#include <cstdint>

#include "tests/runtime/probe/probe.h"
#include "textio/write.h"

namespace {

// The register's exception flags, beside its masks, rounding mode and data exception code.
constexpr std::uint32_t Flags = 0x00F80000;

std::uint32_t ControlRegister() {
  std::uint64_t value = 0;
  asm volatile("efpc %0" : "=d"(value));
  return static_cast<std::uint32_t>(value);
}

PROBE_STEP void IllegalInstruction() {
  WatchFloatingPointFlags();
  asm volatile(".word 0" ::: "memory");  // operation code 00 is no instruction
}

const Scenario Scenarios[] = {
    {"illegal", IllegalInstruction},
};

}  // namespace

std::uint32_t ProcessorFloatingPointFlags() { return (ControlRegister() & Flags) >> 16; }

void WriteProcessorFloatingPointModes() {
  Say(StdOut(), " fp control=");
  SayHex(StdOut(), ControlRegister() & ~Flags, 8);
}

std::span<const Scenario> ProcessorScenarios() { return Scenarios; }
