// The module table: each module's initialisation and finalisation, in initialisation
// order, and the running of both. Every program defines its own table; the core module
// comes first.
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

// The main body's first action: runs the module initialisations in table order.
void InitializeUnits();
// Module finalisation in the reverse order of initialisation, counted modules only.
void FinalizeUnits();
