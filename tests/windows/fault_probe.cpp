// A Windows program on the run-time alone. argv[1] names the scenario its main body plays;
// wine_runtime_test.py runs it under wine and reads its report and its exit code.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "runtime/caller_frame.h"
#include "runtime/core_startup.h"
#include "runtime/entry.h"
#include "runtime/initfinal.h"
#include "runtime/iocheck.h"
#include "runtime/is_prefetch.h"
#include "runtime/processor_features.h"
#include "runtime/termination.h"
#include "textio/extended.h"
#include "textio/inoutres.h"
#include "textio/textrec.h"
#include "textio/write.h"

#define PROBE_STEP __attribute__((noinline))

namespace {

std::string_view ScenarioName() {
  return ArgC > 1 ? std::string_view(ArgV[1]) : std::string_view();
}

void Say(std::string_view text) { WriteString(0, StdOut(), ShortString(text)); }

void SayHex(std::uint32_t value) {
  ShortString text;
  for (int shift = 12; shift >= 0; shift -= 4)
    text.Append(static_cast<unsigned char>("0123456789ABCDEF"[(value >> shift) & 0xF]));
  WriteString(0, StdOut(), text);
}

const ModuleProcs ProbeModules[] = {{CoreStartup, nullptr}};

PROBE_STEP void NullRead() {
  volatile int* volatile pointer = nullptr;
  volatile int value = *pointer;
  (void)value;
}

PROBE_STEP void IntegerDivideByZero() {
  volatile int one = 1, zero = 0;
  volatile int quotient = one / zero;
  (void)quotient;
}

PROBE_STEP void X87DivideByZero() {
  volatile Extended one = 1, zero = 0;
  volatile Extended quotient = one / zero;
  (void)quotient;
}

PROBE_STEP void X87ZeroByZero() {
  volatile Extended zero = 0;
  volatile Extended quotient = zero / zero;
  (void)quotient;
}

PROBE_STEP void X87Overflow() {
  volatile Extended big = 1e4000L;
  volatile Extended product = big * big;
  (void)product;
}

PROBE_STEP void PrivilegedInstruction() { asm volatile("hlt"); }

volatile bool KeepRecursing = true;

PROBE_STEP void Overflow(int depth) {
  volatile unsigned char pad[4096];
  pad[0] = static_cast<unsigned char>(depth);
  if (KeepRecursing) Overflow(depth + 1);
  asm volatile("" : : "m"(pad));  // keeps the call a call and the frame its size
}

void StackOverflow() { Overflow(0); }

PROBE_STEP void Recurse(int depth) {
  if (depth == 0) {
    InOutRes = 106;
    IOCheck();
  } else {
    Recurse(depth - 1);
  }
  asm volatile("" ::: "memory");  // keeps the call a call, not a jump
}

// An I/O error 41 calls deep: the report walks all frames back to the main body.
PROBE_STEP void DeepChain() {
  Recurse(40);
  asm volatile("" ::: "memory");
}

// An illegal instruction of 3 bytes (ud2; nop) while SSE_Check is set stands for a refused
// SSE trial: the filter clears OS_Supports_SSE and resumes after it.
void RefusedSseTrial() {
  OS_Supports_SSE = true;
  SSE_Check = true;
  asm volatile("ud2; nop" ::: "memory");
  SSE_Check = false;
  Say(OS_Supports_SSE ? "trial passed" : "trial refused");
}

void FloatingPointModes() {
  std::uint16_t controlWord = 0;
  std::uint32_t sseControl = 0;
  asm volatile("fnstcw %0" : "=m"(controlWord));
  asm volatile("stmxcsr %0" : "=m"(sseControl));
  Say("cw=");
  SayHex(controlWord);
  Say(" mxcsr=");
  SayHex(sseControl);
  Say(Has_SSE_Support ? " sse" : " nosse");
}

// A frame whose saved link leads to a page that cannot be read: the report's walk faults
// there and must end, the report and the exit code unharmed.
void BrokenFrameChain() {
  auto* area = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, 2 * 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  DWORD previous = 0;
  VirtualProtect(area + 4096, 4096, PAGE_NOACCESS, &previous);
  auto* frame = reinterpret_cast<void**>(area + 4096 - 2 * sizeof(void*));
  frame[0] = area + 4096;
  frame[1] = reinterpret_cast<void*>(&DeepChain);
  HandleErrorAddrFrame(204, reinterpret_cast<CodePointer>(0xABCDEF), frame);
}

// Is_Prefetch reads the instruction through ReadProcessMemory: prefetches behind prefixes
// count, other instructions and memory that cannot be read do not.
void PrefetchCheck() {
  static const unsigned char prefetchBehindPrefixes[16] = {0x3E, 0x66, 0x0F, 0x18, 0x00};
  static const unsigned char prefetchw[16] = {0x0F, 0x0D, 0x08};
  static const unsigned char load[16] = {0x8B, 0x00};
  void* unreadable = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
  for (CodePointer place :
       {static_cast<CodePointer>(prefetchBehindPrefixes), static_cast<CodePointer>(prefetchw),
        static_cast<CodePointer>(load), static_cast<CodePointer>(unreadable)}) {
    Say(Is_Prefetch(place) ? "1" : "0");
  }
}

struct Scenario {
  std::string_view Name;
  void (*Play)();
};

const Scenario Scenarios[] = {
    {"null", NullRead},
    {"intdivzero", IntegerDivideByZero},
    {"x87divzero", X87DivideByZero},
    {"x87zerobyzero", X87ZeroByZero},
    {"x87overflow", X87Overflow},
    {"privileged", PrivilegedInstruction},
    {"stackoverflow", StackOverflow},
    {"deep", DeepChain},
    {"ssetrial", RefusedSseTrial},
    {"fpmodes", FloatingPointModes},
    {"brokenframe", BrokenFrameChain},
    {"prefetch", PrefetchCheck},
};

}  // namespace

const InitFinalTable InitFinal = {1, ProbeModules};

void MainBody() {
  InitializeUnits();
  for (const Scenario& scenario : Scenarios) {
    if (scenario.Name == ScenarioName()) scenario.Play();
  }
  Do_Exit();
}
