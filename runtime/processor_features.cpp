// The processor's SSE support as start-up finds it.
#include "runtime/processor_features.h"

bool Has_SSE_Support = false;
volatile bool OS_Supports_SSE = false;
volatile bool SSE_Check = false;
