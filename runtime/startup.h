// Start-up and termination.
#pragma once

#include <cstdint>

extern bool IsConsole;
extern std::int32_t ExitCode;
extern void (*ExitProc)();

// The main body's first action: runs the module initialisations in table order.
void InitializeUnits();
// The one termination sequence; ends the process with ExitCode.
[[noreturn]] void Do_Exit();
[[noreturn]] void Halt(std::uint8_t code);
