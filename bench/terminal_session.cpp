// The program on a pseudo-terminal that never answers anything: the time from the start
// to the prompt's last byte, beside a minimal C program that clears the screen and writes
// the prompt; and the bytes a whole session of 1 -3 2 writes to the terminal, beside the
// UTF-8 text the session shows (what is left of the same bytes without their control
// sequences). Each program gets a new terminal of 80 × 24 in the UTF-8 locale, and runs
// from a fresh copy of its file (fresh_copy.h).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fresh_copy.h"

namespace {
// "Введите коэффициенты А,B и С" and "Нажмите ENTER" in UTF-8.
const std::string Prompt =
    "\xd0\x92\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb8\xd1\x82\xd0\xb5 "
    "\xd0\xba\xd0\xbe\xd1\x8d\xd1\x84\xd1\x84"
    "\xd0\xb8\xd1\x86\xd0\xb8\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b \xd0\x90,B \xd0\xb8 \xd0\xa1";
const std::string Closing = "\xd0\x9d\xd0\xb0\xd0\xb6\xd0\xbc\xd0\xb8\xd1\x82\xd0\xb5 ENTER";
// The device attributes request, and a VT220's answer.
const std::string AttributesRequest = "\x1b[c", Attributes = "\x1b[?62c";
constexpr int WaitMs = 10000;

double NowSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A program on a terminal of its own, which this process plays.
class OnTerminal {
 public:
  explicit OnTerminal(const char* program) {
    const char* path = FreshCopy(program);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(path, path, static_cast<char*>(nullptr));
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
  const std::string& Output() const { return output_; }
  void Type(const std::string& bytes) const {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      std::abort();
  }

  // Reads until the output holds text; false when it does not come in time.
  bool ReadUntil(const std::string& text) {
    while (output_.find(text) == std::string::npos) {
      if (ReadChunk() <= 0) return false;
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
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  // What the terminal has within the wait, added to the output: the bytes read, 0 at its
  // end (no writer is left), -1 when nothing came in time.
  ssize_t ReadChunk() {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, WaitMs) != 1) return -1;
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

// The counter to_prompt_us: the mean time from the fork to the prompt's last byte.
void ToPrompt(benchmark::State& state, const char* path) {
  double total = 0;
  for (auto _ : state) {
    const double start = NowSeconds();
    OnTerminal t(path);
    if (!t.Started() || !t.ReadUntil(Prompt)) {
      state.SkipWithError("no prompt");
      return;
    }
    total += NowSeconds() - start;
  }
  state.counters["to_prompt_us"] =
      benchmark::Counter(total * 1e6, benchmark::Counter::kAvgIterations);
}

// The session's bytes without the ECMA-48 sequences: what the screen shows, line by line.
std::string TextOf(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text += bytes[i];
    } else if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) ++i;
    } else {
      ++i;  // a two-byte sequence (ESC = and the like)
    }
  }
  return text;
}

// One whole session on a terminal that answers the device attributes, as terminals do;
// its bytes, or none when it went wrong.
std::string Session() {
  OnTerminal t(QUADRATIC_PATH);
  if (!t.Started() || !t.ReadUntil(AttributesRequest)) return {};
  t.Type(Attributes);
  if (!t.ReadUntil(Prompt)) return {};
  t.Type("1 -3 2\r");
  if (!t.ReadUntil(Closing)) return {};
  t.Type("\r");
  if (!t.ReadToEnd()) return {};
  return t.Output();
}

void Bytes(benchmark::State& state, bool text) {
  std::string bytes;
  for (auto _ : state) {
    bytes = Session();
    if (bytes.empty()) {
      state.SkipWithError("the session went wrong");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(text ? TextOf(bytes).size() : bytes.size());
}

void BM_PromptQuadratic(benchmark::State& state) { ToPrompt(state, QUADRATIC_PATH); }
void BM_PromptMinimalC(benchmark::State& state) { ToPrompt(state, MINIMAL_PROMPT_PATH); }
void BM_SessionBytes(benchmark::State& state) { Bytes(state, false); }
void BM_SessionText(benchmark::State& state) { Bytes(state, true); }

BENCHMARK(BM_PromptQuadratic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PromptMinimalC)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionText)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
