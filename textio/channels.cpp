// The five standard channels and the operations that assign, open, flush and close a channel.
#include <cstring>

#include "textio/filedevice.h"
#include "textio/textrec.h"

// While this is nonzero, Rewrite, Reset, Close and Flush return at once, so the first error stays
// until something clears it.
std::uint16_t InOutRes = 0;
std::int32_t DefaultTextLineBreakStyle = 1;

namespace {
TextRec InputRec, OutputRec, ErrOutputRec, StdOutRec, StdErrRec;

bool IsOpenMode(std::int32_t mode) {
  return mode == ModeInput || mode == ModeOutput || mode == ModeInOut;
}
}  // namespace

TextRec& Input() { return InputRec; }
TextRec& Output() { return OutputRec; }
TextRec& ErrOutput() { return ErrOutputRec; }
TextRec& StdOut() { return StdOutRec; }
TextRec& StdErr() { return StdErrRec; }

// Clearing the whole record first leaves the function pointers not set below null, and any earlier
// handle or waiting bytes are forgotten, not closed or drained.
void Assign(TextRec& t, const ShortString& name) {
  std::memset(&t, 0, sizeof t);
  t.Handle = UnusedHandle;
  t.Mode = ModeClosed;
  t.BufSize = TextBufSize;
  t.BufPtr = t.Buffer;
  t.OpenFunc = FileOpenFunc;
  switch (DefaultTextLineBreakStyle) {
    case 0: t.LineEnd = {1, {10, 0, 0}}; break;
    case 1: t.LineEnd = {2, {13, 10, 0}}; break;
    case 2: t.LineEnd = {1, {13, 0, 0}}; break;
    // Any other style keeps the zeroed LineEnd, a count of 0 and so no bytes.
    default: break;
  }
  std::memcpy(t.Name, name.Data(), static_cast<std::size_t>(name.Length()));
}

void OpenText(TextRec& t, std::int32_t mode) {
  if (IsOpenMode(t.Mode)) {
    Close(t);
  } else if (t.Mode != ModeClosed) {
    InOutRes = 102;
    return;
  }
  // OpenFunc receives only the channel, so the mode has to be in the record before the call.
  t.Mode = mode;
  t.BufPos = 0;
  t.BufEnd = 0;
  t.OpenFunc(t);
  if (InOutRes != 0) t.Mode = ModeClosed;
}

void Rewrite(TextRec& t) {
  if (InOutRes == 0) OpenText(t, ModeOutput);
}

void Reset(TextRec& t) {
  if (InOutRes == 0) OpenText(t, ModeInput);
}

void Close(TextRec& t) {
  if (InOutRes != 0) return;
  if (t.Mode != ModeInput && t.Mode != ModeOutput) {
    InOutRes = 103;
    return;
  }
  // Waiting bytes must go out while the handle is still open. If this drain fails, the close still
  // runs to its end and InOutRes keeps the error.
  if (t.Mode == ModeOutput) t.InOutFunc(t);
  // The standard handles are shared by several channels and stay open for the whole run.
  if (t.Handle != StdInputHandle && t.Handle != StdOutputHandle && t.Handle != StdErrorHandle)
    t.CloseFunc(t);
  t.Mode = ModeClosed;
  t.BufPos = 0;
  t.BufEnd = 0;
}

void Flush(TextRec& t) {
  if (InOutRes != 0) return;
  if (t.Mode == ModeOutput) {
    t.InOutFunc(t);
  } else if (t.Mode == ModeInput) {
    InOutRes = 105;
  } else {
    InOutRes = 103;
  }
}

// Assign must come first because it wipes the record. The handle is already open, so OpenFunc is
// not called.
void OpenStdIO(TextRec& t, std::int32_t mode, THandle handle) {
  Assign(t, ShortString());
  t.Handle = handle;
  t.Mode = mode;
  t.CloseFunc = FileCloseFunc;
  if (mode == ModeInput) {
    t.InOutFunc = FileReadFunc;
  } else {
    t.InOutFunc = FileWriteFunc;
    t.FlushFunc = FileFlushFunc;
  }
}

// The handles are stored first because Close compares against them. Output and StdOut share one
// handle but buffer separately, so their bytes come out in drain order, not write order.
void SysInitStdIO() {
  StdInputHandle = SysGetStdHandle(0);
  StdOutputHandle = SysGetStdHandle(1);
  StdErrorHandle = SysGetStdHandle(2);
  OpenStdIO(Input(), ModeInput, StdInputHandle);
  OpenStdIO(Output(), ModeOutput, StdOutputHandle);
  OpenStdIO(ErrOutput(), ModeOutput, StdErrorHandle);
  OpenStdIO(StdOut(), ModeOutput, StdOutputHandle);
  OpenStdIO(StdErr(), ModeOutput, StdErrorHandle);
}
