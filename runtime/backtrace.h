// One backtrace line of the run-time error report: an address as 8 upper-case
// hexadecimal digits.
#pragma once

#include "runtime/caller_frame.h"
#include "textio/shortstring.h"

using TBackTraceStrFunc = ShortString (*)(CodePointer address);
extern TBackTraceStrFunc BackTraceStrFunc;

// The 8 upper-case hexadecimal digits of an address's low 32 bits.
ShortString AddressDigits(CodePointer address);
// "  $" and the 8 digits.
ShortString SysBackTraceStr(CodePointer address);
