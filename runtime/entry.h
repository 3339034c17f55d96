// The process entry point calls the program's main body once, as the outermost routine.
#pragma once

// Defined by the program: starts with InitializeUnits and ends with Do_Exit.
void MainBody();
