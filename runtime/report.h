// The run-time error report on StdOut.
#pragma once

// "Runtime error N at $XXXXXXXX", the backtrace, an empty line.
void WriteErrorReport();
