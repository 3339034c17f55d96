// The device functions of the file device, common to every platform.
#include "textio/filedevice.h"

THandle StdInputHandle = UnusedHandle;
THandle StdOutputHandle = UnusedHandle;
THandle StdErrorHandle = UnusedHandle;
std::int32_t Errno = 0;
void (*BeforeInputWait)() = nullptr;

// The numbers are the Windows system error codes: 19 to 31 (ERROR_WRITE_PROTECT to
// ERROR_GEN_FAILURE) become the critical-error results 150 to 162, and 32
// (ERROR_SHARING_VIOLATION), 145 (ERROR_DIR_NOT_EMPTY) and 183 (ERROR_ALREADY_EXISTS)
// become 5, access denied. A POSIX errno goes through the same table.
void Errno2InOutRes() {
  const std::int32_t e = Errno;
  if (e >= 19 && e <= 31) {
    InOutRes = static_cast<std::uint16_t>(e + 131);
  } else if (e == 32 || e == 145 || e == 183) {
    InOutRes = 5;
  } else {
    InOutRes = static_cast<std::uint16_t>(e);
  }
  Errno = 0;
}

void FileReadFunc(TextRec& t) {
  t.BufEnd = Do_Read(t.Handle, t.BufPtr, t.BufSize);
  t.BufPos = 0;
}

void FileWriteFunc(TextRec& t) {
  if (t.BufPos == 0) return;
  const std::int32_t written = Do_Write(t.Handle, t.BufPtr, t.BufPos);
  // A short or failed write drops the waiting bytes; they are not retried.
  if (written != t.BufPos) InOutRes = 101;
  t.BufPos = 0;
}

// Whether the handle is a character device is asked when the first line is written, not
// when the channel is opened: most standard channels never write one, and the answer is
// the same either way.
void FileFlushFunc(TextRec& t) {
  if (Do_IsDevice(t.Handle)) FileWriteFunc(t);
}

void FileCloseFunc(TextRec& t) {
  Do_Close(t.Handle);
  t.Handle = UnusedHandle;
}
