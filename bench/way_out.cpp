// The program's ways out on a pseudo-terminal that never answers anything: the time from
// the last Enter to its end; the time from SIGTERM to its end while the terminal has stopped
// reading and the program waits to write; and its peak resident set after a paste of
// 100 MB, beside the same after a short line. The times are set beside their goals
// (BM_Goals): below 1, a goal is met.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <termios.h>

#include <fstream>
#include <string>
#include <thread>

#include "on_terminal.h"

namespace {
constexpr double ExitGoalMs = 10, EndGoalMs = 100;

// The program started and showing its prompt; otherwise the benchmark ends in an error.
bool Prompted(benchmark::State& state, OnTerminal& t) {
  if (t.ShowsPrompt()) return true;
  state.SkipWithError("no prompt");
  return false;
}

// The line 1 -3 2 and Enter, then the closing prompt: the program's last wait.
bool AtTheClosingPrompt(OnTerminal& t) {
  if (!t.ShowsPrompt()) return false;
  t.Type("1 -3 2\r");
  return t.ReadUntil(Closing);
}

// The counter exit_ms: from the last Enter to the end, on a terminal that never answered.
void BM_ExitOnSilentTerminal(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    OnTerminal t(QUADRATIC_PATH);
    if (!AtTheClosingPrompt(t)) {
      state.SkipWithError("no closing prompt");
      return;
    }
    const double start = NowSeconds();
    t.Type("\r");
    if (!t.ReadToEnd()) {
      state.SkipWithError("no end");
      return;
    }
    total += NowSeconds() - start;
  }
  state.counters["exit_ms"] = benchmark::Counter(total * 1e3, benchmark::Counter::kAvgIterations);
}

// The system call that the program waits in, as the kernel tells it; -1 while it runs.
long WaitingIn(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long call = -1;
  file >> call;
  return call;
}

// The counter end_ms: from SIGTERM to the end, while the terminal has stopped reading (as
// after XOFF) and the program waits to write the echo of a key.
void BM_EndBySignalOnATerminalThatDoesNotRead(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    OnTerminal t(QUADRATIC_PATH);
    if (!Prompted(state, t)) return;
    const int slave = open(ptsname(t.Master()), O_RDWR | O_NOCTTY);
    tcflow(slave, TCOOFF);
    t.Type("1");
    const double waitFrom = NowSeconds();
    while (WaitingIn(t.Pid()) != SYS_write) {
      if (NowSeconds() - waitFrom > WaitMs / 1e3) {
        state.SkipWithError("the program does not wait to write");
        return;
      }
    }
    const double start = NowSeconds();
    kill(t.Pid(), SIGTERM);
    const int status = t.End();
    total += NowSeconds() - start;
    close(slave);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) {
      state.SkipWithError("not ended by SIGTERM");
      return;
    }
  }
  state.counters["end_ms"] = benchmark::Counter(total * 1e3, benchmark::Counter::kAvgIterations);
}

// The program's peak resident set since it started, in kilobytes.
double PeakKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string field; status >> field;) {
    if (field == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
  }
  return 0;
}

// The counter peak_kb: the peak resident set up to the closing prompt after the line given
// and Enter, typed while the program reads; a line longer than 254 bytes is read and
// dropped past them.
void PeakAfter(benchmark::State& state, const std::string& line) {
  double peak = 0;
  for (auto _ : state) {
    OnTerminal t(QUADRATIC_PATH);
    if (!Prompted(state, t)) return;
    std::thread typist([&] { t.Type(line + "\r"); });
    // After the echo of its first bytes, nothing shows until the line's end has been read.
    const bool closing = t.ReadUntil(Closing, 10 * 60 * 1000);
    typist.join();
    if (!closing) {
      state.SkipWithError("no closing prompt");
      return;
    }
    peak = PeakKilobytes(t.Pid());
    t.Type("\r");
    if (!t.ReadToEnd()) {
      state.SkipWithError("no end");
      return;
    }
  }
  state.counters["peak_kb"] = peak;
}

void BM_PeakAfterAShortLine(benchmark::State& state) { PeakAfter(state, "1 1 1"); }
void BM_PeakAfterA100MBPaste(benchmark::State& state) {
  static const std::string paste = [] {
    std::string digits;
    for (int i = 0; i < 50'000'000; ++i) digits += "1 ";
    return digits;
  }();
  PeakAfter(state, paste);
}

// The goals, for the figures to set the times beside.
void BM_Goals(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.counters["exit_goal_ms"] = ExitGoalMs;
  state.counters["end_goal_ms"] = EndGoalMs;
}

BENCHMARK(BM_ExitOnSilentTerminal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndBySignalOnATerminalThatDoesNotRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakAfterAShortLine)->Iterations(1)->Unit(benchmark::kMillisecond);
// About ten seconds a run, and its memory the same in every one: one run a round.
BENCHMARK(BM_PeakAfterA100MBPaste)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Goals);
}  // namespace

BENCHMARK_MAIN();
