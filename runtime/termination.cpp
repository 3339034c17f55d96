// The one termination sequence through which every end of the program passes.
#include "runtime/termination.h"

#include <cstdlib>

#include "runtime/exception_handlers.h"
#include "runtime/initfinal.h"
#include "runtime/iocheck.h"
#include "runtime/report.h"
#include "textio/inoutres.h"
#include "textio/textrec.h"

bool IsConsole = false;
std::int32_t ExitCode = 0;
void (*ExitProc)() = nullptr;

void InternalExit() {
  // A procedure may install another, which then runs next.
  while (ExitProc) {
    InOutRes = 0;
    void (*const procedure)() = ExitProc;
    ExitProc = nullptr;
    procedure();
  }
  FinalizeUnits();
  if (ErrorAddr) WriteErrorReport();
  // Output's waiting text goes out after the report. The outcome is not tested.
  Flush(Output());
  Flush(ErrOutput());
  Flush(StdOut());
  Flush(StdErr());
}

void System_Exit() {
  // A console program closes no channel: the standard handles stay open until the end.
  Remove_Exception_Handlers();
  // exit, not _exit: the handlers registered with atexit (the terminal's modes) still run.
  std::exit(ExitCode);
}

void Do_Exit() {
  InternalExit();
  System_Exit();
}

void Halt(std::uint8_t code) {
  ExitCode = code;
  Do_Exit();
}
