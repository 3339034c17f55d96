// Reading real numbers and line ends from an input channel.
#pragma once

#include "textio/extended.h"
#include "textio/textrec.h"

// A byte 26 at the read position marks the end of input.
extern bool CtrlZMarksEOF;

void ReadReal(TextRec& t, Extended& value);
// Ends a read: the rest of the line stays unread.
void ReadEnd(TextRec& t);
// Skips the rest of the line, through its line end.
void ReadLineEnd(TextRec& t);
