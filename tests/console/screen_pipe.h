// What the screen-side tests share: a pipe a screen side writes into, read back without
// waiting, and drawing bytes through the console writer.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/writer.h"
#include "textio/textrec.h"

class ScreenPipe {
 public:
  void Open() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    readFd_ = fds[0];
    writeFd_ = fds[1];
    fcntl(readFd_, F_SETFL, O_NONBLOCK);
  }
  void Close() {
    if (readFd_ >= 0) close(readFd_);
    if (writeFd_ >= 0) close(writeFd_);
    readFd_ = writeFd_ = -1;
  }
  int WriteFd() const { return writeFd_; }

  // The bytes written since the last call.
  std::string Written() {
    std::string bytes;
    char chunk[4096];
    ssize_t n;
    while ((n = read(readFd_, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(n));
    return bytes;
  }

 private:
  int readFd_ = -1, writeFd_ = -1;
};

// Draws the bytes as Output's drain function does at a line end.
inline void DrawThroughWriter(const std::string& bytes) {
  TextRec t{};
  t.BufPtr = t.Buffer;
  t.BufSize = TextBufSize;
  for (char c : bytes) t.Buffer[t.BufPos++] = static_cast<unsigned char>(c);
  CrtWrite(t);
}
