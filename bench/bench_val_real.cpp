// ValReal beside the C library's strtold, on one corpus of tokens as a user types them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "textio/val_real.h"

namespace {

// The list is built on the first call and lives until the program ends, so both benchmarks can
// hold references into it.
const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> tokens = {
      "1",       "-3",     "2",        "0",           "1.5e3",
      "0.1",     "-0.5",   "3.14159",  "2.718281828", "491e-8",
      "83e25",   "1e30",   "-2.5e-10", "123456789",   "6.02e23",
      "1.6e-19", "100000", "-7.25",    "0.000001",    "12345.6789",
      "9.81",    "1e300",  "-1e-300",  "42",          "0.333333333333",
      "1E5",     "+8",     "250.75",
  };
  return tokens;
}

void BM_ValReal(benchmark::State& state) {
  std::vector<ShortString> tokens;
  // The tokens become ShortStrings before the timed loop, so only the parsing is measured; strtold
  // likewise gets its strings ready made.
  for (const auto& t : Corpus()) tokens.emplace_back(t);
  for (auto _ : state) {
    for (const auto& token : tokens) {
      std::int32_t position = 0;
      benchmark::DoNotOptimize(ValReal(token, position));
      // The position is a result as well as the value, so both are kept from being optimized away.
      benchmark::DoNotOptimize(position);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(BM_ValReal);

void BM_strtold(benchmark::State& state) {
  const std::vector<std::string>& tokens = Corpus();
  for (auto _ : state) {
    for (const auto& token : tokens) {
      // strtold points this at the first character it did not take, which for each of these tokens
      // is the terminating null.
      char* end = nullptr;
      benchmark::DoNotOptimize(std::strtold(token.c_str(), &end));
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(BM_strtold);

}  // namespace
