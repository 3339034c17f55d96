// The console module's start-up and finalisation, its entry in the module table.
#pragma once

// The console module's initialisation: takes the window, binds Output to the console
// writer and, when standard input is a terminal, Input to the line reader.
void ConsoleStartup();
// The console module's finalisation, which termination runs before a run-time error
// report: writes out the drawing the screen side still holds, so that the report comes
// after it, and stops the program with the I/O result should that fail.
void ConsoleFinish();
