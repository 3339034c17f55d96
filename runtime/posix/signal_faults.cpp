// The fault table on POSIX: signals and their si_code to run-time error numbers.
#include "runtime/posix/signal_faults.h"

#include <csignal>

namespace {

FaultMapping MapFloatingPointFault(int code) {
  switch (code) {
    case FPE_INTDIV:
    case FPE_FLTDIV: return {200, true};
    case FPE_FLTOVF: return {205, true};
    case FPE_FLTUND: return {206, true};
    case FPE_FLTRES:
    case FPE_FLTINV:
    case FPE_FLTSUB: return {207, true};
    case FPE_INTOVF: return {215, false};
    default: return {0, false};
  }
}

}  // namespace

FaultMapping MapSignalFault(int signal, int code) {
  // A code of 0 or below means another process or the program itself sent the signal.
  if (code <= 0) return {0, false};
  switch (signal) {
    case SIGFPE: return MapFloatingPointFault(code);
    case SIGSEGV:
    case SIGBUS:
    case SIGILL: return {216, true};
    default: return {0, false};
  }
}
