// The run-time error report on StdOut and its backtrace.
#pragma once

#include <cstdint>

#include "runtime/frames.h"
#include "textio/shortstring.h"
#include "textio/textrec.h"

// Backtrace lines written to a character device, beyond the first.
inline constexpr std::uint16_t Max_Frame_Dump = 8;
// Backtrace lines written elsewhere, beyond the first.
inline constexpr std::int32_t MaxFramesElsewhere = 256;

using TBackTraceStrFunc = ShortString (*)(CodePointer address);
extern TBackTraceStrFunc BackTraceStrFunc;

// The 8 upper-case hexadecimal digits of an address's low 32 bits.
ShortString AddressDigits(CodePointer address);
// "  $" and the 8 digits.
ShortString SysBackTraceStr(CodePointer address);

// One line per caller from the frame on, climbing the chain; a fault while a frame is read
// ends the walk.
void Dump_Stack(TextRec& t, FramePointer frame);
// Inside Dump_Stack's walk: ends the walk and does not return. Elsewhere: returns at once.
void EndProtectedWalk();

// "Runtime error N at $XXXXXXXX", the backtrace, an empty line.
void WriteErrorReport();
