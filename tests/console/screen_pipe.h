// What the screen-side tests share: a pipe a screen side writes into, read back without
// waiting; the screen side installed as the platform; drawing bytes through the console
// writer.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "console/platform/console_platform.h"
#include "console/platform/text_code_pages.h"
#include "console/window.h"
#include "console/writer.h"
#include "tests/console/memory_keyboard.h"
#include "textio/textrec.h"

class ScreenPipe {
 public:
  void Open() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    readFd_ = fds[0];
    WriteFd = fds[1];
    fcntl(readFd_, F_SETFL, O_NONBLOCK);
  }
  void Close() {
    InstallPlatform(nullptr, nullptr, nullptr);
    if (readFd_ >= 0) close(readFd_);
    if (WriteFd >= 0) close(WriteFd);
    readFd_ = WriteFd = -1;
  }

  // The screen side under test, writing through Sink, becomes the platform's screen.
  void Install(ScreenSide& screen) {
    InstallPlatform(&screen, &keyboard_, &codePages_);
    SetUpWindow();
  }

  // The sink of the screen side under test: all n bytes into the open pipe.
  static void Sink(const char* data, std::size_t n) {
    while (n > 0) {
      const ssize_t written = write(WriteFd, data, n);
      ASSERT_GT(written, 0);
      data += written;
      n -= static_cast<std::size_t>(written);
    }
  }

  // The keyboard installed with the screen.
  MemoryKeyboard& Keys() { return keyboard_; }

  // The bytes written since the last call.
  std::string Written() {
    std::string bytes;
    char chunk[4096];
    ssize_t n;
    while ((n = read(readFd_, chunk, sizeof chunk)) > 0)
      bytes.append(chunk, static_cast<std::size_t>(n));
    return bytes;
  }

 private:
  // One pipe is open at a time: the sink is a plain function, as the product's are.
  static inline int WriteFd = -1;
  int readFd_ = -1;
  MemoryKeyboard keyboard_;
  TextCodePages codePages_;
};

// Draws the bytes as Output's drain function does at a line end.
inline void DrawThroughWriter(const std::string& bytes) {
  TextRec t{};
  t.BufPtr = t.Buffer;
  t.BufSize = TextBufSize;
  for (char c : bytes) t.Buffer[t.BufPos++] = static_cast<unsigned char>(c);
  CrtWrite(t);
}
