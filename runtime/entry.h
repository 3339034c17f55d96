// The process entry point calls the program's main body once, as the outermost routine,
// and keeps the command line it received. The program itself reads none.
#pragma once

#include <cstdint>

extern std::int32_t ArgC;
extern char** ArgV;

// Defined by the program: starts with InitializeUnits and ends with Do_Exit.
void MainBody();
