// The report's backtrace: one line per caller along the frame chain, under protection.
#pragma once

#include <cstdint>

#include "runtime/caller_frame.h"
#include "textio/textrec.h"

// Backtrace lines written to a character device, beyond the first.
inline constexpr std::uint16_t Max_Frame_Dump = 8;
// Backtrace lines written elsewhere, beyond the first.
inline constexpr std::int32_t MaxFramesElsewhere = 256;

// One line per caller from the frame on, climbing the chain; a fault while a frame is read
// ends the walk.
void Dump_Stack(TextRec& t, FramePointer frame);
// Inside Dump_Stack's walk: ends the walk and does not return. Elsewhere: returns at once.
void EndProtectedWalk();
