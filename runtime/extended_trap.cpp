// The trap of the software extended type: its unmasked exception becomes the run-time error
// that the x87's trap gives, placed at the operation.
#include "runtime/iocheck.h"
#include "runtime/fpu.h"
#include "textio/extended.h"

void ExtendedTrap(std::uint16_t exception, void* frame) {
  SysResetFPU();
  const std::int32_t number = exception == ExtendedInvalid      ? 207
                              : exception == ExtendedZeroDivide ? 200
                                                                : 205;
  HandleErrorFrame(number, frame);
}
