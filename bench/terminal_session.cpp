// The program on a pseudo-terminal that never answers anything: the time from the start
// to the prompt's last byte, beside a minimal C program that clears the screen and writes
// the prompt; and the bytes a whole session of 1 -3 2 writes to the terminal, beside the
// UTF-8 text the session shows (what is left of the same bytes without their control
// sequences). Each program gets a new terminal of 80 × 24 in the UTF-8 locale, and runs
// from a fresh copy of its file (fresh_copy.h).
#include <benchmark/benchmark.h>

#include <string>

#include "on_terminal.h"

namespace {
// The device attributes request, and a VT220's answer.
const std::string AttributesRequest = "\x1b[c", Attributes = "\x1b[?62c";

// The counter to_prompt_us: the mean time from the fork to the prompt's last byte.
void ToPrompt(benchmark::State& state, const char* path) {
  double total = 0;
  for (auto _ : state) {
    const double start = NowSeconds();
    OnTerminal t(path);
    if (!t.ShowsPrompt()) {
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
