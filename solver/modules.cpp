// The program's module table: the core run-time first, the console last.
#include "console/console_startup.h"
#include "runtime/core_startup.h"
#include "runtime/initfinal.h"

namespace {
const ModuleProcs ProgramModules[] = {
    {CoreStartup, nullptr},
    {ConsoleStartup, ConsoleFinish},
};
}  // namespace

const InitFinalTable InitFinal = {2, ProgramModules};
