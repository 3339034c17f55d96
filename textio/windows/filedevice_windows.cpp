// The file device's operating-system calls on Windows handles.
#include <windows.h>

#include "textio/filedevice.h"
#include "textio/inoutres.h"

namespace {
HANDLE AsHandle(THandle handle) { return reinterpret_cast<HANDLE>(handle); }

void FailWithLastError() {
  Errno = static_cast<std::int32_t>(GetLastError());
  Errno2InOutRes();
}
}  // namespace

THandle SysGetStdHandle(int which) {
  // Standard input, output and error are the handles -10, -11 and -12.
  return reinterpret_cast<THandle>(GetStdHandle(static_cast<DWORD>(-10 - which)));
}

bool Do_IsDevice(THandle handle) { return GetFileType(AsHandle(handle)) == FILE_TYPE_CHAR; }

std::int32_t Do_Read(THandle handle, void* address, std::int32_t count) {
  // Whether the read will wait is not known beforehand: what is held goes out first.
  if (BeforeInputWait) BeforeInputWait();
  // The held output could not be written: that failure stands, and nothing is read.
  if (InOutRes != 0) return 0;
  DWORD read = 0;
  if (ReadFile(AsHandle(handle), address, static_cast<DWORD>(count), &read, nullptr)) {
    return static_cast<std::int32_t>(read);
  }
  Errno = static_cast<std::int32_t>(GetLastError());
  // The writing end of the pipe has closed: the end of input, not an error.
  if (Errno == ERROR_BROKEN_PIPE) {
    Errno = 0;
  } else {
    Errno2InOutRes();
  }
  return 0;
}

std::int32_t Do_Write(THandle handle, const void* address, std::int32_t count) {
  DWORD written = 0;
  if (!WriteFile(AsHandle(handle), address, static_cast<DWORD>(count), &written, nullptr))
    FailWithLastError();
  return static_cast<std::int32_t>(written);
}

void Do_Close(THandle handle) {
  if (!Do_IsDevice(handle)) CloseHandle(AsHandle(handle));
}

void FileOpenFunc(TextRec& t) {
  const bool input = t.Mode == ModeInput;
  const HANDLE file =
      CreateFileA(t.Name, input ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, input ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    FailWithLastError();
    return;
  }
  t.Handle = reinterpret_cast<THandle>(file);
  t.InOutFunc = input ? FileReadFunc : FileWriteFunc;
  t.FlushFunc = input || !Do_IsDevice(t.Handle) ? nullptr : FileWriteFunc;
  t.CloseFunc = FileCloseFunc;
}
