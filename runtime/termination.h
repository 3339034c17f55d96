// The one termination sequence through which every end of the program passes, and the
// state it ends with.
#pragma once

#include <cstdint>

// Set by the entry point of a console program.
extern bool IsConsole;
extern std::int32_t ExitCode;
// Called first by termination; a procedure may install another, which then runs next.
extern void (*ExitProc)();

// Exit procedures, finalisation, the report when an error is pending, the flushes.
void InternalExit();
// Removes the fault handlers and ends the process with ExitCode.
[[noreturn]] void System_Exit();
// The whole sequence: InternalExit, then System_Exit.
[[noreturn]] void Do_Exit();
[[noreturn]] void Halt(std::uint8_t code);
