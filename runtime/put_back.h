// What the program has changed outside the process while it runs (a terminal's modes) is
// put back on the ways out that do not pass through exit: a signal that ends the process,
// an abort, a C++ exception that nothing catches. The console says how; the run-time's
// own ends call it first.
#pragma once

// The one way to put things back; async-signal-safe, and harmless when called twice.
void SetPutBack(void (*putBack)());
// Puts back what the program changed, if anything is to be put back.
void PutBackBeforeEnd();
