// The run-time error report, written to StdOut by termination.
#include "runtime/report.h"

#include "runtime/backtrace.h"
#include "runtime/dump_stack.h"
#include "runtime/iocheck.h"
#include "textio/write.h"

// InternalExit calls this after the exit procedures and FinalizeUnits, and only when ErrorAddr is
// set; it flushes StdOut afterwards, so no flush is needed here.
void WriteErrorReport() {
  TextRec& t = StdOut();
  WriteString(0, t, ShortString("Runtime error "));
  WriteUnsigned(0, t, ErrorCode);
  WriteString(0, t, ShortString(" at $"));
  WriteString(0, t, AddressDigits(ErrorAddr));
  WriteLineEnd(t);
  WriteString(0, t, BackTraceStrFunc(ErrorAddr));
  WriteLineEnd(t);
  Dump_Stack(t, ErrorBase);
  WriteLineEnd(t);
}
