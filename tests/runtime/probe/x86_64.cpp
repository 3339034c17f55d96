// The probe's x86-64 part: faults of x87, SSE and integer instructions written out, the
// SSE trial, and the x87 and SSE modes after start-up.
#include <cstdint>

#include "runtime/processor_features.h"
#include "tests/runtime/probe/probe.h"
#include "textio/extended.h"
#include "textio/write.h"

std::uint32_t PendingFloatingPointFlags() {
  std::uint16_t status = 0;
  std::uint32_t sseStatus = 0;
  asm volatile("fnstsw %0" : "=m"(status));
  asm volatile("stmxcsr %0" : "=m"(sseStatus));
  return (sseStatus & 0x3Fu) << 8 | (status & 0x3Fu);
}

namespace {

// The solver's way of storing into a double: the wait reports the store's overflow.
PROBE_STEP void DoubleStoreOverflow() {
  WatchFloatingPointFlags();
  volatile Extended big = 1e4000L;
  volatile double stored = static_cast<double>(big);
  asm volatile("fwait" ::: "memory");
  (void)stored;
}

PROBE_STEP void X87SquareRootOfMinusOne() {
  WatchFloatingPointFlags();
  volatile Extended minusOne = -1;
  Extended value = minusOne;
  asm("fsqrt" : "+t"(value));
  volatile Extended root = value;
  (void)root;
}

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

// An illegal instruction of 3 bytes (ud2; nop) while SSE_Check is set stands for a refused
// SSE trial: the handler clears OS_Supports_SSE and resumes after it.
void RefusedSseTrial() {
  OS_Supports_SSE = true;
  SSE_Check = true;
  asm volatile("ud2; nop" ::: "memory");
  SSE_Check = false;
  Say(StdOut(), OS_Supports_SSE ? "trial passed" : "trial refused");
}

void FloatingPointModes() {
  std::uint16_t controlWord = 0;
  std::uint32_t sseControl = 0;
  asm volatile("fnstcw %0" : "=m"(controlWord));
  asm volatile("stmxcsr %0" : "=m"(sseControl));
  Say(StdOut(), "cw=");
  SayHex(StdOut(), controlWord, 4);
  Say(StdOut(), " mxcsr=");
  SayHex(StdOut(), sseControl, 4);
  Say(StdOut(), Has_SSE_Support ? " sse" : " nosse");
}

const Scenario Scenarios[] = {
    {"doublestore", DoubleStoreOverflow}, {"x87sqrt", X87SquareRootOfMinusOne},
    {"intdivzero", IntegerDivideByZero},  {"sseoverflow", SseOverflow},
    {"illegal", IllegalInstruction},      {"ssetrial", RefusedSseTrial},
    {"fpmodes", FloatingPointModes},
};

}  // namespace

std::span<const Scenario> ProcessorScenarios() { return Scenarios; }
