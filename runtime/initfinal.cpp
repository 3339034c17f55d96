// Module initialisation in table order and finalisation in reverse.
#include "runtime/initfinal.h"

#include "runtime/processor_features.h"

std::int32_t InitCount = 0;

void InitializeUnits() {
  OS_Supports_SSE = false;
  for (std::int32_t i = 0; i < InitFinal.TableCount; ++i) {
    if (InitFinal.Procs[i].Initialization) InitFinal.Procs[i].Initialization();
    // Counted only once done: a module whose initialisation stops the program is not finalised.
    InitCount = i + 1;
  }
}

void FinalizeUnits() {
  while (InitCount > 0) {
    --InitCount;
    if (InitFinal.Procs[InitCount].Finalization) InitFinal.Procs[InitCount].Finalization();
  }
}
