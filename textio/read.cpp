// Reading real numbers and line ends from an input channel's buffer, refilled through the
// channel's InOutFunc whenever it is used up.
#include "textio/read.h"

#include "textio/val_real.h"

bool CtrlZMarksEOF = true;

namespace {

constexpr unsigned char LF = 10;
constexpr unsigned char CR = 13;
constexpr unsigned char CtrlZ = 26;
constexpr int TokenLimit = 255;

bool Exhausted(const TextRec& t) { return t.BufPos >= t.BufEnd; }

void Refill(TextRec& t) { t.InOutFunc(t); }

unsigned char Current(const TextRec& t) { return t.BufPtr[t.BufPos]; }

// A byte 26 at the read position stands for the end of input and is never consumed.
bool CtrlZMark(const TextRec& t) { return CtrlZMarksEOF && Current(t) == CtrlZ; }

bool AtEnd(const TextRec& t) { return Exhausted(t) || CtrlZMark(t); }

bool IsBlank(unsigned char c) { return c <= 32; }

void CallFlush(TextRec& t) {
  if (t.FlushFunc != nullptr) t.FlushFunc(t);
}

// Steps past the byte at the read position, refilling an exhausted buffer.
void Advance(TextRec& t) {
  ++t.BufPos;
  if (Exhausted(t)) Refill(t);
}

// Whether the channel can be read; an exhausted buffer is refilled first.
bool CheckRead(TextRec& t) {
  if (InOutRes != 0) return false;
  switch (t.Mode) {
    case ModeInput:
      if (Exhausted(t)) Refill(t);
      return true;
    case ModeOutput: InOutRes = 104; return false;
    default: InOutRes = 103; return false;
  }
}

// Moves one byte into the token while it holds fewer than limit bytes; answers no at the
// end of input.
bool NextChar(TextRec& t, ShortString& token, int limit) {
  if (AtEnd(t)) return false;
  if (token.Length() < limit) token.Append(Current(t));
  Advance(t);
  return true;
}

// Skips blanks; answers no when the input ends before any was skipped.
//
// The blanks within the buffer are stepped over as one run. It ends at a token byte, at a
// Ctrl-Z mark (a blank that ends the skipping, as the end of input does) or at the end of the
// buffer, which is then refilled; the same bytes are skipped as one at a time.
bool IgnoreSpaces(TextRec& t) {
  if (AtEnd(t)) return false;
  const int mark = CtrlZMarksEOF ? CtrlZ : -1;
  for (;;) {
    const unsigned char* const bytes = t.BufPtr;
    const std::int32_t end = t.BufEnd;
    std::int32_t pos = t.BufPos;
    while (pos < end && IsBlank(bytes[pos]) && bytes[pos] != mark) ++pos;
    t.BufPos = pos;
    if (!Exhausted(t)) return true;
    Refill(t);
    if (Exhausted(t)) return true;
  }
}

// Gathers token bytes up to the next blank, the end of input or the limit; what follows
// stays unread.
void ReadNumeric(TextRec& t, ShortString& token, int limit) {
  while (NextChar(t, token, limit)) {
    if (token.Length() >= limit || Exhausted(t) || IsBlank(Current(t))) return;
  }
}

}  // namespace

void ReadReal(TextRec& t, Extended& value) {
  value = 0;
  if (!CheckRead(t)) return;
  ShortString token;
  if (IgnoreSpaces(t)) {
    // Blanks up to the end of input are no number and no error.
    if (Exhausted(t)) return;
    ReadNumeric(t, token, TokenLimit);
  }
  std::int32_t position = 0;
  value = ValReal(token, position);
  // A refill that failed has set its own result, which stands: the empty token it left
  // is not the fault to report.
  if (position != 0 && InOutRes == 0) InOutRes = 106;
}

void ReadEnd(TextRec& t) { CallFlush(t); }

void ReadLineEnd(TextRec& t) {
  if (!CheckRead(t)) return;
  if (Exhausted(t)) {
    CallFlush(t);
    return;
  }
  if (CtrlZMark(t)) return;
  for (;;) {
    const unsigned char taken = Current(t);
    ++t.BufPos;
    if (taken == LF) return;
    if (Exhausted(t)) {
      Refill(t);
      if (Exhausted(t)) {
        CallFlush(t);
        return;
      }
    }
    if (CtrlZMark(t)) return;
    if (taken == CR) {
      // A CR ends the line; an LF right after it belongs to the same line end.
      if (Current(t) == LF) ++t.BufPos;
      return;
    }
  }
}
