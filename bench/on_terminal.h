// A program on a pseudo-terminal of its own that the benchmark plays as the terminal: 80 × 24
// in the UTF-8 locale, the program run from a fresh copy of its file (fresh_copy.h); and the
// clock the benchmarks time it by.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fresh_copy.h"

// "Введите коэффициенты А,B и С" and "Нажмите ENTER" in UTF-8.
inline const std::string Prompt =
    "\xd0\x92\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb8\xd1\x82\xd0\xb5 "
    "\xd0\xba\xd0\xbe\xd1\x8d\xd1\x84\xd1\x84"
    "\xd0\xb8\xd1\x86\xd0\xb8\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b \xd0\x90,B \xd0\xb8 \xd0\xa1";
inline const std::string Closing = "\xd0\x9d\xd0\xb0\xd0\xb6\xd0\xbc\xd0\xb8\xd1\x82\xd0\xb5 ENTER";
inline constexpr int WaitMs = 10000;

inline double NowSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A program on a terminal of its own, which this process plays.
class OnTerminal {
 public:
  // The program, run by the command before it when one is given (a tracer, say).
  explicit OnTerminal(const char* program, std::vector<std::string> before = {}) {
    before.emplace_back(FreshCopy(program));
    std::vector<char*> argv;
    for (std::string& word : before) argv.push_back(word.data());
    argv.push_back(nullptr);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~OnTerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }
  const std::string& Output() const { return output_; }
  void Type(const std::string& bytes) const {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      std::abort();
  }

  // Started, and the prompt shown in time.
  bool ShowsPrompt() { return Started() && ReadUntil(Prompt); }

  // Reads until the output holds text; false when it does not come in time, waitMs for
  // each piece of it.
  bool ReadUntil(const std::string& text, int waitMs = WaitMs) {
    while (output_.find(text) == std::string::npos) {
      if (ReadChunk(waitMs) <= 0) return false;
    }
    return true;
  }

  // Reads until the output is longer than size bytes.
  bool ReadPast(std::size_t size) {
    while (output_.size() <= size) {
      if (ReadChunk(WaitMs) <= 0) return false;
    }
    return true;
  }

  // Reads everything up to the program's end.
  bool ReadToEnd() {
    for (;;) {
      const ssize_t n = ReadChunk();
      if (n < 0) return false;
      if (n == 0) break;  // the terminal's last user has gone
    }
    const int status = End();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Waits for the program's end; its status.
  int End() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  // What the terminal has within the wait, added to the output: the bytes read, 0 at its
  // end (no writer is left), -1 when nothing came in time.
  ssize_t ReadChunk(int waitMs = WaitMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, waitMs) != 1) return -1;
    char chunk[4096];
    const ssize_t n = read(master_, chunk, sizeof chunk);
    if (n <= 0) return 0;
    output_.append(chunk, static_cast<std::size_t>(n));
    return n;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};
