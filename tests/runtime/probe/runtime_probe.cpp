// A program on the run-time alone. argv[1] names the scenario its main body plays; the
// tests run it as a subprocess and read its output, its report and its exit status.
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "runtime/caller_frame.h"
#include "runtime/core_startup.h"
#include "runtime/entry.h"
#include "runtime/initfinal.h"
#include "runtime/iocheck.h"
#include "runtime/jump_to_handle_error_frame.h"
#include "runtime/termination.h"
#include "tests/runtime/probe/probe.h"
#include "textio/extended.h"
#include "textio/inoutres.h"
#include "textio/write.h"

void Say(TextRec& t, std::string_view text) { WriteString(0, t, ShortString(text)); }

void SayLine(TextRec& t, std::string_view text) {
  Say(t, text);
  WriteLineEnd(t);
}

void SayHex(TextRec& t, std::uint32_t value, int digits) {
  ShortString text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text.Append(static_cast<unsigned char>("0123456789ABCDEF"[(value >> shift) & 0xF]));
  WriteString(0, t, text);
}

namespace {

std::string_view ScenarioName() {
  return ArgC > 1 ? std::string_view(ArgV[1]) : std::string_view();
}

void WriteFloatingPointFlags() {
  Say(StdErr(), "fpu flags ");
  SayHex(StdErr(), ExtendedExceptions() & 0x3Fu, 2);
  Say(StdErr(), " ");
  SayHex(StdErr(), ProcessorFloatingPointFlags(), 2);
  WriteLineEnd(StdErr());
}

}  // namespace

// Out of line, so that the exit procedure is in place before the fault that follows.
PROBE_STEP void WatchFloatingPointFlags() { ExitProc = WriteFloatingPointFlags; }

namespace {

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

PROBE_STEP void ExtendedProductOverflow() {
  WatchFloatingPointFlags();
  volatile Extended big = ExtendedFromBits(0xD1BA8323FE558C61, 0x73E6);  // 1e4000
  volatile Extended product = big * big;
  (void)product;
}

// The solver's way of storing into a double, which reports the store's overflow at the store.
PROBE_STEP void DoubleStoreOverflow() {
  WatchFloatingPointFlags();
  volatile Extended big = ExtendedFromBits(0xD1BA8323FE558C61, 0x73E6);  // 1e4000
  volatile double stored = StoreDouble(big);
  (void)stored;
}

PROBE_STEP void ExtendedDivideByZero() {
  WatchFloatingPointFlags();
  volatile Extended one = 1, zero = 0;
  volatile Extended quotient = one / zero;
  (void)quotient;
}

PROBE_STEP void ExtendedSquareRootOfMinusOne() {
  WatchFloatingPointFlags();
  volatile Extended minusOne = -1;
  volatile Extended root = SquareRoot(minusOne);
  (void)root;
}

PROBE_STEP void ExtendedZeroByZero() {
  WatchFloatingPointFlags();
  volatile Extended zero = 0;
  volatile Extended quotient = zero / zero;
  (void)quotient;
}

// The pointer is read at run time, so that the compiler cannot see the null it holds; the
// sanitizer build must let the load reach the processor, whose fault is what is tested.
const int* volatile NullPointer = nullptr;
#define NULL_LOAD __attribute__((no_sanitize("null")))

PROBE_STEP NULL_LOAD void NullRead() {
  WatchFloatingPointFlags();
  volatile int value = *NullPointer;
  (void)value;
}

// A routine that calls none: where it keeps its frame, if anywhere, is the processor's rule.
PROBE_STEP NULL_LOAD void LeafNullRead() {
  volatile int value = *NullPointer;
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

// The extended arithmetic's control word, then the processor's own unit.
void FloatingPointModes() {
  Say(StdOut(), "cw=");
  SayHex(StdOut(), ExtendedControl(), 4);
  WriteProcessorFloatingPointModes();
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
// The records lie where the processor's frame layout puts them (RecordOf).
void BrokenFrameChain() {
  const long page = sysconf(_SC_PAGESIZE);
  auto* area =
      static_cast<unsigned char*>(mmap(nullptr, static_cast<std::size_t>(2 * page),
                                       PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  unsigned char* inaccessible = area + page;
  mprotect(inaccessible, static_cast<std::size_t>(page), PROT_NONE);
  // The frame whose record lies at the start of the area, and the one whose record lies
  // at the start of the inaccessible page.
  const auto recordOffset = reinterpret_cast<const unsigned char*>(RecordOf(area)) - area;
  FramePointer frame = area - recordOffset;
  auto* record = static_cast<FrameRecord*>(static_cast<void*>(area));
  record->Link = inaccessible - recordOffset;
  record->ReturnAddress = reinterpret_cast<CodePointer>(0x12345678);
  HandleErrorAddrFrame(204, reinterpret_cast<CodePointer>(0xABCDEF), frame);
}

// An exception that nothing catches.
void UncaughtException() { throw std::runtime_error("probe exception"); }

const Scenario Scenarios[] = {
    {"normal", Normal},
    {"initfail", Normal},
    {"io106", PendingIo106},
    {"io1000", PendingIo1000},
    {"runerror", RaiseRunError},
    {"handleerror", RaiseHandleError},
    {"extendedoverflow", ExtendedProductOverflow},
    {"doublestore", DoubleStoreOverflow},
    {"extendeddivzero", ExtendedDivideByZero},
    {"extendedsqrt", ExtendedSquareRootOfMinusOne},
    {"extendedzerobyzero", ExtendedZeroByZero},
    {"null", NullRead},
    {"leafnull", LeafNullRead},
    {"deep", DeepChain},
    {"stackoverflow", StackOverflow},
    {"recordsfull", RecordsFull},
    {"sentsignal", SentSignal},
    {"fpmodes", FloatingPointModes},
    {"exitprocs", ExitProcedures},
    {"brokenframe", BrokenFrameChain},
    {"uncaught", UncaughtException},
};

}  // namespace

const InitFinalTable InitFinal = {2, ProbeModules};

void MainBody() {
  InitializeUnits();
  const Scenario* chosen = nullptr;
  for (const auto& table : {std::span<const Scenario>(Scenarios), ProcessorScenarios()}) {
    for (const Scenario& scenario : table) {
      if (scenario.Name == ScenarioName()) chosen = &scenario;
    }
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
