// The fault table: signals and their codes to run-time error numbers.
#include <gtest/gtest.h>

#include <csignal>

#include "runtime/posix/signal_faults.h"

namespace {

// Checks MapSignalFault against a table of signal and code pairs, one parameterised test for each
// row. A row holds the expected error number and whether the FPU must be reset; a number of 0
// means that the pair is not a fault.
struct SignalCase {
  int Signal;
  int Code;
  unsigned Number;
  bool ResetFPU;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SignalCase.
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << "signal " << c.Signal << " code " << c.Code;
}

class SignalFault : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalFault, MapsToItsRunTimeError) {
  const SignalCase& c = GetParam();
  const FaultMapping mapping = MapSignalFault(c.Signal, c.Code);
  EXPECT_EQ(mapping.Number, c.Number);
  // With number 0 there is no error to raise, so ResetFPU is not compared and the false in those
  // rows is only a filler.
  if (c.Number != 0) {
    EXPECT_EQ(mapping.ResetFPU, c.ResetFPU);
  }
}

// FPE_INTOVF is the one fault row that expects ResetFPU to be false.
INSTANTIATE_TEST_SUITE_P(
    Faults, SignalFault,
    testing::Values(
        SignalCase{SIGFPE, FPE_FLTDIV, 200, true}, SignalCase{SIGFPE, FPE_INTDIV, 200, true},
        SignalCase{SIGFPE, FPE_FLTOVF, 205, true}, SignalCase{SIGFPE, FPE_FLTUND, 206, true},
        SignalCase{SIGFPE, FPE_FLTRES, 207, true}, SignalCase{SIGFPE, FPE_FLTINV, 207, true},
        SignalCase{SIGFPE, FPE_FLTSUB, 207, true}, SignalCase{SIGFPE, FPE_INTOVF, 215, false},
        SignalCase{SIGSEGV, SEGV_MAPERR, 216, true}, SignalCase{SIGSEGV, SEGV_ACCERR, 216, true},
        SignalCase{SIGSEGV, SI_KERNEL, 216, true},  // general protection
        SignalCase{SIGBUS, BUS_ADRERR, 216, true}, SignalCase{SIGILL, ILL_ILLOPN, 216, true},
        // Sent by a process, not raised by the processor: not a fault.
        SignalCase{SIGFPE, SI_USER, 0, false}, SignalCase{SIGSEGV, SI_TKILL, 0, false},
        SignalCase{SIGSEGV, SI_QUEUE, 0, false}, SignalCase{SIGSEGV, SI_USER, 0, false},
        SignalCase{SIGILL, SI_USER, 0, false},
        // Codes and signals outside the table.
        SignalCase{SIGFPE, 99, 0, false}, SignalCase{SIGTRAP, 1, 0, false}));

}  // namespace
