// The core module's initialisation, the first entry of every program's module table.
#pragma once

// Floating-point unit, processor features, the standard channels, InOutRes := 0.
void CoreStartup();
