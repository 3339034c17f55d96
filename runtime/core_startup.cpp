// The core module's initialisation, its steps in order.
#include "runtime/core_startup.h"

#include "runtime/fpu.h"
#include "runtime/processor_features.h"
#include "textio/filedevice.h"
#include "textio/inoutres.h"
#include "textio/textrec.h"

void CoreStartup() {
  SysResetFPU();
  // Has_SSE_Support is still false: only the control word is loaded.
  SysInitFPU();
  SetupProcessorFeatures();
  SysResetFPU();
  SysInitFPU();
  SysInitStdIO();
  InOutRes = 0;
  Errno = 0;
}
