// The module table: each module's initialisation and finalisation, in initialisation order.
// Every program defines its own table; the core module comes first.
#pragma once

#include <cstdint>

struct ModuleProcs {
  void (*Initialization)();  // or none
  void (*Finalization)();    // or none
};

struct InitFinalTable {
  std::int32_t TableCount;
  const ModuleProcs* Procs;
};

// Defined by the program.
extern const InitFinalTable InitFinal;
// How many leading entries have completed their initialisation.
extern std::int32_t InitCount;

// The core module's initialisation: floating-point unit, processor features,
// the standard channels, InOutRes := 0.
void CoreStartup();
