// A small program on the console device for the terminal tests: it places lines with
// ClrScr and GotoXY, one in yellow on blue, wraps a long line, shows Cyrillic, reads a typed line
// and a number and echoes them, and after an Enter scrolls the window and ends after one more.
#include <string>
#include <string_view>

#include "console/console_startup.h"
#include "console/window.h"
#include "runtime/core_startup.h"
#include "runtime/entry.h"
#include "runtime/initfinal.h"
#include "runtime/iocheck.h"
#include "runtime/termination.h"
#include "textio/read.h"
#include "textio/str_real.h"
#include "textio/write.h"

namespace {
const ModuleProcs ProbeModules[] = {
    {CoreStartup, nullptr},
    {ConsoleStartup, ConsoleFinish},
};

void WriteText(std::string_view text) {
  WriteString(0, Output(), ShortString(text));
  IOCheck();
}

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteLineEnd(Output());
  IOCheck();
}

// One line as typed: the refill of Input (the line reader) delivers it with its CR LF.
std::string ReadTypedLine() {
  TextRec& in = Input();
  if (in.BufPos >= in.BufEnd) in.InOutFunc(in);
  std::string line;
  while (in.BufPos < in.BufEnd && in.BufPtr[in.BufPos] != 13)
    line.push_back(static_cast<char>(in.BufPtr[in.BufPos++]));
  ReadLineEnd(in);
  IOCheck();
  return line;
}

std::string LongLine() {
  std::string line;
  for (int i = 0; i < 100; ++i) line.push_back(static_cast<char>('a' + i % 26));
  return line;
}
}  // namespace

const InitFinalTable InitFinal = {2, ProbeModules};

void MainBody() {
  InitializeUnits();
  ClrScr();
  WriteLine("top line");
  GotoXY(10, 3);
  // The writer draws at the line's end, in the attribute of then.
  TextAttr = 0x1E;
  WriteLine("at 10,3");
  TextAttr = 0x07;
  GotoXY(1, 5);
  WriteLine(LongLine());
  WriteLine("\x8f\xe0\xa8\xa2\xa5\xe2, \xac\xa8\xe0");  // "Привет, мир" in code page 866
  WriteLine("line?");
  WriteLine("[" + ReadTypedLine() + "]");
  WriteLine("number?");
  Extended value = 0;
  ReadReal(Input(), value);
  IOCheck();
  ReadLineEnd(Input());
  IOCheck();
  WriteText("got ");
  WriteReal(RealDouble, 2, 0, Output(), value);
  IOCheck();
  WriteLineEnd(Output());
  IOCheck();
  WriteLine("more?");
  ReadLineEnd(Input());
  IOCheck();
  for (std::uint32_t row = 1; row <= 30; ++row) {
    WriteText("row ");
    WriteUnsigned(0, Output(), row);
    IOCheck();
    WriteLineEnd(Output());
    IOCheck();
  }
  WriteLine("bye?");
  ReadLineEnd(Input());
  IOCheck();
  Do_Exit();
}
