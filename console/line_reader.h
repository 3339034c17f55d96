// The line reader: the refill function of Input on the console. It reads one line typed
// and edited in the window, with echo, and delivers it ending in CR LF.
#pragma once

#include "textio/textrec.h"

// Reads one line into the channel's buffer: BufPos 0, BufEnd its length with CR LF.
void CrtRead(TextRec& t);
// Removes the last byte of the line, on the screen too, when the edit position is at
// the end of a line that is not empty; otherwise does nothing.
void Backspace(TextRec& t);
