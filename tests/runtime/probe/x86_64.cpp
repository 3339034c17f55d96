// The probe's x86-64 part: faults of SSE and integer instructions written out, the SSE
// trial, and the SSE modes after start-up.
#include <cstdint>

#include "runtime/processor_features.h"
#include "tests/runtime/probe/probe.h"
#include "textio/write.h"

namespace {

std::uint32_t SseControlAndStatus() {
  std::uint32_t value = 0;
  asm volatile("stmxcsr %0" : "=m"(value));
  return value;
}

}  // namespace

std::uint32_t ProcessorFloatingPointFlags() { return SseControlAndStatus() & 0x3Fu; }

void WriteProcessorFloatingPointModes() {
  Say(StdOut(), " mxcsr=");
  SayHex(StdOut(), SseControlAndStatus(), 4);
  Say(StdOut(), Has_SSE_Support ? " sse" : " nosse");
}

namespace {

// The faulting instructions of these are written out, so that no compiler check steps in
// before the processor; the volatile results give each function a stack frame.
PROBE_STEP void IntegerDivideByZero() {
  WatchFloatingPointFlags();
  int dividend = 1, remainder = 0;
  const int divisor = 0;
  asm volatile("cltd; idivl %2" : "+a"(dividend), "=&d"(remainder) : "r"(divisor));
  volatile int quotient = dividend;
  (void)quotient;
}

PROBE_STEP void SseOverflow() {
  WatchFloatingPointFlags();
  volatile double big = 1e308;
  volatile double product = big * 10.0;
  (void)product;
}

PROBE_STEP void IllegalInstruction() {
  WatchFloatingPointFlags();
  asm volatile("ud2" ::: "memory");
}

// An illegal instruction of 3 bytes while SSE_Check is set stands for a refused SSE trial:
// the handler clears OS_Supports_SSE and resumes after all 3. The third byte is a hlt,
// which faults in user mode, so that a resume within the 3 bytes cannot pass.
void RefusedSseTrial() {
  OS_Supports_SSE = true;
  SSE_Check = true;
  asm volatile("ud2; hlt" ::: "memory");
  SSE_Check = false;
  Say(StdOut(), OS_Supports_SSE ? "trial passed" : "trial refused");
}

const Scenario Scenarios[] = {
    {"intdivzero", IntegerDivideByZero},
    {"sseoverflow", SseOverflow},
    {"illegal", IllegalInstruction},
    {"ssetrial", RefusedSseTrial},
};

}  // namespace

std::span<const Scenario> ProcessorScenarios() { return Scenarios; }
