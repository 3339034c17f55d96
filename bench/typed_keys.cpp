// The system calls that typed keys cost: a terminal session of 1 -3 2 in which 100 keys are
// typed first, one at a time, each once the echo of the one before has come (a digit, then
// Backspace), beside the same session without them, both counted by strace. The counter
// calls is the difference, keys the number of keys typed.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "on_terminal.h"

namespace {
constexpr int Keys = 100;

// The calls of strace's summary, from its total line; -1 when the session went wrong.
long SessionCalls(int keys) {
  char summary[] = "/tmp/typed-keys-XXXXXX";
  const int fd = mkstemp(summary);
  if (fd < 0) return -1;
  close(fd);
  bool whole = false;
  {
    OnTerminal t(QUADRATIC_PATH, {STRACE_PATH, "-f", "-c", "-o", summary});
    whole = t.ShowsPrompt();
    for (int i = 0; whole && i < keys; ++i) {
      const std::size_t shown = t.Output().size();
      t.Type(i % 2 == 0 ? "7" : "\x7f");
      whole = t.ReadPast(shown);
    }
    if (whole) {
      t.Type("1 -3 2\r");
      whole = t.ReadUntil(Closing);
    }
    if (whole) {
      t.Type("\r");
      whole = t.ReadToEnd();
    }
  }
  long calls = -1;
  std::ifstream lines(summary);
  for (std::string line; whole && std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string percent, seconds, perCall, count, last;
    if (fields >> percent >> seconds >> perCall >> count && line.find("total") != std::string::npos)
      calls = std::stol(count);
  }
  unlink(summary);
  return calls;
}

void BM_TypedKeys(benchmark::State& state) {
  long keyCalls = 0;
  for (auto _ : state) {
    const long with = SessionCalls(Keys), without = SessionCalls(0);
    if (with < 0 || without < 0) {
      state.SkipWithError("a session went wrong");
      return;
    }
    keyCalls = with - without;
  }
  state.counters["calls"] = static_cast<double>(keyCalls);
  state.counters["keys"] = Keys;
}

BENCHMARK(BM_TypedKeys)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
