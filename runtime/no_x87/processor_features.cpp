// Processors without the x87 have no SSE: Has_SSE_Support stays false.
#include "runtime/processor_features.h"

void SetupProcessorFeatures() {}
