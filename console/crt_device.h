// The console device's binding to a text channel: its open, flush and close functions.
#pragma once

#include "textio/textrec.h"

// Assigns the channel with an empty name and makes CrtOpen its open function.
void AssignCrt(TextRec& t);
// Output: CrtWrite drains and flushes. Input: CrtRead refills, CrtReturn flushes.
void CrtOpen(TextRec& t);
// The flush function of Input: the end of a read shows nothing.
void CrtReturn(TextRec& t);
void CrtClose(TextRec& t);
