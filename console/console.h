// The console device: start-up of the console module.
#pragma once

// The console module's initialisation: takes the window, binds Output to the console
// writer and, when standard input is a terminal, Input to the line reader.
void ConsoleStartup();
