// The file device: channels on operating-system handles.
#pragma once

#include <cstdint>

#include "textio/textrec.h"

// The process's standard handles, read once by SysInitStdIO.
extern THandle StdInputHandle;
extern THandle StdOutputHandle;
extern THandle StdErrorHandle;

// The last operating-system error code of a failed file-device call.
extern std::int32_t Errno;

// Called before a read of the file device waits for its input, so that the output the
// program holds back is seen first; empty unless the console sets it. When that output
// fails, its I/O result stands and the read reads nothing.
extern void (*BeforeInputWait)();

bool Do_IsDevice(THandle handle);
std::int32_t Do_Read(THandle handle, void* address, std::int32_t count);
std::int32_t Do_Write(THandle handle, const void* address, std::int32_t count);
void Do_Close(THandle handle);

void FileReadFunc(TextRec& t);
void FileWriteFunc(TextRec& t);
// The flush function of an output channel on a standard handle: a character device gets
// every line at once; a file or a pipe only when the buffer fills or is flushed.
void FileFlushFunc(TextRec& t);
void FileCloseFunc(TextRec& t);
void FileOpenFunc(TextRec& t);

// Maps Errno to an I/O result, then clears Errno.
void Errno2InOutRes();

// The platform's standard handles: input, output, error.
THandle SysGetStdHandle(int which);
