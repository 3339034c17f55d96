// The text channel record and the five standard channels.
#pragma once

#include <cstdint>

#include "textio/inoutres.h"
#include "textio/shortstring.h"

// An operating-system handle: a file descriptor on POSIX, a HANDLE on Windows.
using THandle = std::intptr_t;
inline constexpr THandle UnusedHandle = -1;

inline constexpr std::int32_t ModeClosed = 55216;  // D7B0: assigned but not open
inline constexpr std::int32_t ModeInput = 55217;   // D7B1
inline constexpr std::int32_t ModeOutput = 55218;  // D7B2
inline constexpr std::int32_t ModeInOut = 55219;   // D7B3: no text channel takes it

inline constexpr std::int32_t TextBufSize = 256;

struct TextRec;
// A device function takes the channel as its only argument and reports only through InOutRes.
using DeviceFunc = void (*)(TextRec&);

struct TextRec {
  THandle Handle;
  std::int32_t Mode;
  std::int32_t BufSize;
  std::int32_t BufPos;  // output: bytes waiting; input: next byte to read
  std::int32_t BufEnd;  // input: valid bytes in the buffer
  unsigned char* BufPtr;
  DeviceFunc OpenFunc;
  DeviceFunc InOutFunc;  // input: refill; output: drain
  DeviceFunc FlushFunc;  // may be empty
  DeviceFunc CloseFunc;
  char Name[256];
  struct {
    std::uint8_t Length;
    unsigned char Chars[3];
  } LineEnd;
  unsigned char Buffer[TextBufSize];
};

// The five standard channels, reached through their accessors.
TextRec& Input();
TextRec& Output();
TextRec& ErrOutput();
TextRec& StdOut();
TextRec& StdErr();

// 0 = LF, 1 = CR LF, 2 = CR: the line end that Assign gives a channel.
extern std::int32_t DefaultTextLineBreakStyle;

void Assign(TextRec& t, const ShortString& name);
void Rewrite(TextRec& t);
void Reset(TextRec& t);
void OpenText(TextRec& t, std::int32_t mode);
void Close(TextRec& t);
void Flush(TextRec& t);
// Binds a channel straight to a handle, without an open function.
void OpenStdIO(TextRec& t, std::int32_t mode, THandle handle);
// Reads the standard handles and opens the five channels on them.
void SysInitStdIO();
