// The process entry point: marks the program as a console program, installs the fault
// handlers and calls the main body as the outermost routine.
#include "runtime/entry.h"

#include "runtime/call_outermost.h"
#include "runtime/exception_handlers.h"
#include "runtime/termination.h"

std::int32_t ArgC = 0;
char** ArgV = nullptr;

int main(int argc, char** argv) {
  IsConsole = true;
  ArgC = argc;
  ArgV = argv;
  Install_Exception_Handlers();
  CallOutermost(MainBody);
  // The body ends with Do_Exit; should it return, only the second half of termination runs.
  System_Exit();
}
