// CrtRead and its editing keys. During a line read BufPos is the edit position and
// BufEnd the length of the line; a typed byte replaces the byte at the edit position.
#include "console/line_reader.h"

#include <cstdint>

#include "console/keyboard.h"
#include "console/platform/console_platform.h"
#include "console/window.h"
#include "console/writer.h"

namespace {
// Codes that follow the 0 of an extended key.
constexpr std::uint8_t KeypadEnterCode = 28, KeypadSlashCode = 53, HomeCode = 71, LeftCode = 75,
                       RightCode = 77, EndCode = 79;

void Type(TextRec& t, unsigned char c) {
  // Two bytes stay free for the CR LF that ends the line.
  if (t.BufPos >= t.BufSize - 2) return;
  t.BufPtr[t.BufPos++] = c;
  WriteChar(c);
}

void Finish(TextRec& t) {
  WriteChar(13);
  WriteChar(10);
  t.BufPtr[t.BufEnd] = 13;
  t.BufPtr[t.BufEnd + 1] = 10;
  t.BufEnd += 2;
}

void Left(TextRec& t) {
  if (t.BufPos == 0) return;
  --t.BufPos;
  WriteChar(8);
}

void Right(TextRec& t) {
  if (t.BufPos >= t.BufEnd) return;
  WriteChar(t.BufPtr[t.BufPos]);
  ++t.BufPos;
}

void Home(TextRec& t) {
  while (t.BufPos > 0) Left(t);
}

void End(TextRec& t) {
  while (t.BufPos < t.BufEnd) Right(t);
}

void EraseLine(TextRec& t) {
  End(t);
  while (t.BufEnd > 0) Backspace(t);
}

// The second byte of an extended key; true when it ends the line.
bool ActOnExtendedKey(TextRec& t, std::uint8_t code) {
  switch (code) {
    case KeypadEnterCode: Finish(t); return true;
    case KeypadSlashCode: Type(t, '/'); break;
    case HomeCode: Home(t); break;
    case LeftCode: Left(t); break;
    case RightCode: Right(t); break;
    case EndCode: End(t); break;
    default: break;
  }
  return false;
}

// One key byte; true when it ends the line.
bool ActOnKey(TextRec& t, std::uint8_t key) {
  switch (key) {
    case 0: return ActOnExtendedKey(t, ReadKey());
    case 13: Finish(t); return true;
    case 8:
    case 19: Backspace(t); break;
    case 25:
    case 27: EraseLine(t); break;
    case 26: break;
    default: Type(t, key); break;
  }
  return false;
}
}  // namespace

void Backspace(TextRec& t) {
  if (t.BufPos == 0 || t.BufPos != t.BufEnd) return;
  WriteChar(8);
  WriteChar(' ');
  WriteChar(8);
  --t.BufPos;
  --t.BufEnd;
}

void CrtRead(TextRec& t) {
  CodePages& codePages = PlatformCodePages();
  const std::uint32_t savedCodePage = codePages.GetOutputCP();
  codePages.SetOutputCP(codePages.GetACP());
  GetScreenCursor();
  t.BufPos = 0;
  t.BufEnd = 0;
  for (bool finished = false; !finished;) {
    if (t.BufPos > t.BufEnd) t.BufEnd = t.BufPos;
    SetScreenCursor(CurrX, CurrY);
    finished = ActOnKey(t, ReadKey());
  }
  codePages.SetOutputCP(savedCodePage);
  t.BufPos = 0;
  SetScreenCursor(CurrX, CurrY);
}
