// A program on the run-time alone. argv[1] names the scenario its main body plays; the
// tests run it as a subprocess and read its output, its report and its exit status.
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string_view>

#include "runtime/caller_frame.h"
#include "runtime/core_startup.h"
#include "runtime/entry.h"
#include "runtime/initfinal.h"
#include "runtime/iocheck.h"
#include "runtime/jump_to_handle_error_frame.h"
#include "runtime/processor_features.h"
#include "runtime/termination.h"
#include "textio/extended.h"
#include "textio/inoutres.h"
#include "textio/textrec.h"
#include "textio/write.h"

#define PROBE_STEP __attribute__((noinline))

namespace {

std::string_view ScenarioName() { return ArgC > 1 ? std::string_view(ArgV[1]) : std::string_view(); }

void Say(TextRec& t, std::string_view text) { WriteString(0, t, ShortString(text)); }

void SayLine(TextRec& t, std::string_view text) {
  Say(t, text);
  WriteLineEnd(t);
}

void SayHex(TextRec& t, std::uint32_t value, int digits) {
  ShortString text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text.Append(static_cast<unsigned char>("0123456789ABCDEF"[(value >> shift) & 0xF]));
  WriteString(0, t, text);
}

// The probe module: fails its initialisation on request and tells when it is finalised.
void ProbeModuleInit() {
  if (ScenarioName() != "initfail") return;
  InOutRes = 103;
  IOCheck();
}

void ProbeModuleFinal() { SayLine(StdErr(), "probe module finalised"); }

const ModuleProcs ProbeModules[] = {
    {CoreStartup, nullptr},
    {ProbeModuleInit, ProbeModuleFinal},
};

// Text on three channels, none with a line end: the final flushes must bring it out.
void Normal() {
  Say(Output(), "A");
  Say(ErrOutput(), "B");
  Say(StdOut(), "C");
}

// The pending result is checked by the main body itself.
void PendingIo106() { InOutRes = 106; }
void PendingIo1000() { InOutRes = 1000; }

PROBE_STEP void RaiseRunError() { RunError(201); }
PROBE_STEP void RaiseHandleError() { HandleError(204); }

// Termination after a fault must find no exception flag pending, x87 or SSE.
void WriteFloatingPointFlags() {
  std::uint16_t status = 0;
  std::uint32_t sseStatus = 0;
  asm volatile("fnstsw %0" : "=m"(status));
  asm volatile("stmxcsr %0" : "=m"(sseStatus));
  Say(StdErr(), "fpu flags ");
  SayHex(StdErr(), status & 0x3Fu, 2);
  Say(StdErr(), " ");
  SayHex(StdErr(), sseStatus & 0x3Fu, 2);
  WriteLineEnd(StdErr());
}

void WatchFloatingPointFlags() { ExitProc = WriteFloatingPointFlags; }

PROBE_STEP void X87Overflow() {
  WatchFloatingPointFlags();
  volatile Extended big = 1e4000L;
  volatile Extended product = big * big;
  (void)product;
}

// The solver's way of storing into a double: the wait reports the store's overflow.
PROBE_STEP void DoubleStoreOverflow() {
  WatchFloatingPointFlags();
  volatile Extended big = 1e4000L;
  volatile double stored = static_cast<double>(big);
  asm volatile("fwait" ::: "memory");
  (void)stored;
}

PROBE_STEP void X87DivideByZero() {
  WatchFloatingPointFlags();
  volatile Extended one = 1, zero = 0;
  volatile Extended quotient = one / zero;
  (void)quotient;
}

PROBE_STEP void X87SquareRootOfMinusOne() {
  WatchFloatingPointFlags();
  volatile Extended minusOne = -1;
  Extended value = minusOne;
  asm("fsqrt" : "+t"(value));
  volatile Extended root = value;
  (void)root;
}

PROBE_STEP void X87ZeroByZero() {
  WatchFloatingPointFlags();
  volatile Extended zero = 0;
  volatile Extended quotient = zero / zero;
  (void)quotient;
}

// The faulting instructions of these two are written out, so that no compiler check steps
// in before the processor; the volatile results give each function a stack frame.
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

PROBE_STEP void NullRead() {
  WatchFloatingPointFlags();
  const int* pointer = nullptr;
  int loaded = 0;
  asm volatile("movl (%1), %0" : "=r"(loaded) : "r"(pointer) : "memory");
  volatile int value = loaded;
  (void)value;
}

PROBE_STEP void Recurse(int depth) {
  if (depth == 0) {
    InOutRes = 106;
    IOCheck();
  } else {
    Recurse(depth - 1);
  }
  asm volatile("" ::: "memory");  // keeps the call a call, not a jump
}

PROBE_STEP void DeepChain() {
  Recurse(40);
  asm volatile("" ::: "memory");
}

volatile bool KeepRecursing = true;

PROBE_STEP void Overflow(int depth) {
  volatile unsigned char pad[4096];
  pad[0] = static_cast<unsigned char>(depth);
  if (KeepRecursing) Overflow(depth + 1);
  asm volatile("" : : "m"(pad));  // keeps the call a call and the frame its size
}

void StackOverflow() { Overflow(0); }

// Sixteen faults already recorded: the next one takes the signal's default action.
void RecordsFull() {
  ExceptLevel = MaxExceptLevel;
  NullRead();
}

void SentSignal() { raise(SIGFPE); }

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

void (*PreviousExitProc)() = nullptr;

void FirstExitProc() { SayLine(StdErr(), "exit proc 1"); }

// Leaves an I/O result behind, which must not keep the next procedure from writing.
void SecondExitProc() {
  SayLine(StdErr(), "exit proc 2");
  InOutRes = 7;
  ExitProc = PreviousExitProc;
}

void ExitProcedures() {
  ExitProc = FirstExitProc;
  PreviousExitProc = ExitProc;
  ExitProc = SecondExitProc;
}

// A frame whose link leads into an inaccessible page above it: the report's walk faults
// on the second frame and must end there, the report and the exit code unharmed.
void BrokenFrameChain() {
  const long page = sysconf(_SC_PAGESIZE);
  void* area = mmap(nullptr, static_cast<std::size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  auto* frame = static_cast<void**>(area);
  void* inaccessible = static_cast<unsigned char*>(area) + page;
  mprotect(inaccessible, static_cast<std::size_t>(page), PROT_NONE);
  frame[0] = inaccessible;
  frame[1] = reinterpret_cast<void*>(0x12345678);
  HandleErrorAddrFrame(204, reinterpret_cast<CodePointer>(0xABCDEF), frame);
}

struct Scenario {
  std::string_view Name;
  void (*Play)();
};

const Scenario Scenarios[] = {
    {"normal", Normal},
    {"initfail", Normal},
    {"io106", PendingIo106},
    {"io1000", PendingIo1000},
    {"runerror", RaiseRunError},
    {"handleerror", RaiseHandleError},
    {"x87overflow", X87Overflow},
    {"doublestore", DoubleStoreOverflow},
    {"x87divzero", X87DivideByZero},
    {"x87sqrt", X87SquareRootOfMinusOne},
    {"x87zerobyzero", X87ZeroByZero},
    {"intdivzero", IntegerDivideByZero},
    {"sseoverflow", SseOverflow},
    {"null", NullRead},
    {"deep", DeepChain},
    {"stackoverflow", StackOverflow},
    {"recordsfull", RecordsFull},
    {"sentsignal", SentSignal},
    {"ssetrial", RefusedSseTrial},
    {"fpmodes", FloatingPointModes},
    {"exitprocs", ExitProcedures},
    {"brokenframe", BrokenFrameChain},
};

}  // namespace

const InitFinalTable InitFinal = {2, ProbeModules};

void MainBody() {
  InitializeUnits();
  const Scenario* chosen = nullptr;
  for (const Scenario& scenario : Scenarios) {
    if (scenario.Name == ScenarioName()) chosen = &scenario;
  }
  if (chosen == nullptr) {
    SayLine(StdErr(), "unknown scenario");
    Halt(99);
  }
  chosen->Play();
  IOCheck();
  SayLine(StdErr(), "body ended");
  Do_Exit();
}
