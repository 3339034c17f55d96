// The fault table on Windows: exception status codes to run-time error numbers.
#include "runtime/windows/exception_faults.h"

#include <windows.h>

ExceptionFault MapExceptionCode(std::uint32_t code) {
  switch (code) {
    case STATUS_FLOAT_DIVIDE_BY_ZERO:
    case STATUS_INTEGER_DIVIDE_BY_ZERO: return {200, true};
    case STATUS_ARRAY_BOUNDS_EXCEEDED: return {201, false};
    case STATUS_STACK_OVERFLOW: return {202, false};
    case STATUS_FLOAT_OVERFLOW: return {205, true};
    case STATUS_FLOAT_DENORMAL_OPERAND:
    case STATUS_FLOAT_UNDERFLOW: return {206, true};
    case STATUS_FLOAT_INEXACT_RESULT:
    case STATUS_FLOAT_INVALID_OPERATION:
    case STATUS_FLOAT_STACK_CHECK: return {207, true};
    case STATUS_INTEGER_OVERFLOW: return {215, false};
    case STATUS_ILLEGAL_INSTRUCTION:
    case STATUS_ACCESS_VIOLATION: return {216, true};
    case STATUS_CONTROL_C_EXIT: return {217, true};
    case STATUS_PRIVILEGED_INSTRUCTION: return {218, false};
    default: break;
  }
  // The two top bits set: a fault of error severity.
  if ((code & 0xC0000000u) == 0xC0000000u) return {217, true};
  return {255, true};
}
