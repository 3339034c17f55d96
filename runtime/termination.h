// The two halves of termination; Do_Exit and Halt are in runtime/startup.h.
#pragma once

// Module finalisation in the reverse order of initialisation, counted modules only.
void FinalizeUnits();
// Exit procedures, finalisation, the report when an error is pending, the flushes.
void InternalExit();
// Removes the fault handlers and ends the process with ExitCode.
[[noreturn]] void System_Exit();
