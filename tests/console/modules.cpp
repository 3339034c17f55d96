// The module table of the test program: no module starts, so a run-time error stop in a
// test ends the program without finalising any.
#include "runtime/initfinal.h"

const InitFinalTable InitFinal{0, nullptr};
