// Str_Real against the C library's snprintf on one mixed set of values, in the default form
// of a double (against "%.14Le") and the fixed form with 4 decimals (against "%.4Lf").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>

#include "textio/str_real.h"
#include "textio/write.h"

namespace {

// Tiny, small, large and huge magnitudes, values whose digits carry, zeros and the infinities.
const Extended Corpus[] = {
    0.0L,
    -0.0L,
    static_cast<double>(4.9406564584124654e-324),
    static_cast<double>(2.5e-310),
    static_cast<double>(1e-300),
    static_cast<double>(1e-5),
    static_cast<double>(0.00015),
    static_cast<double>(0.1),
    1.0L / 3.0L,
    static_cast<double>(2.0 / 3.0),
    0.5L,
    -2.0L,
    static_cast<double>(3.14159),
    static_cast<double>(9.99995),
    static_cast<double>(-9.99995),
    static_cast<double>(19.999999999999998),
    static_cast<double>(12345.67895),
    static_cast<double>(123456.789),
    static_cast<double>(1234567890.999999),
    static_cast<double>(999999999999999.5),
    1e20L,
    static_cast<double>(123456789012345678.0),
    static_cast<double>(1e35),
    static_cast<double>(-1e36),
    static_cast<double>(1e100),
    static_cast<double>(6.02214076e200),
    static_cast<double>(std::numeric_limits<double>::max()),
    std::numeric_limits<Extended>::infinity(),
    -std::numeric_limits<Extended>::infinity(),
};

// The decimals argument of -1 picks the default form. RealDouble goes with every value, also with
// those written as long double literals, such as 1.0L / 3.0L.
void StrRealDefault(benchmark::State& state) {
  for (auto _ : state) {
    for (const Extended x : Corpus) {
      ShortString text = Str_Real(NoWidth, -1, x, RealDouble);
      // Nothing else uses the text, so without this the compiler could drop the conversion being
      // timed.
      benchmark::DoNotOptimize(text);
    }
  }
  // One iteration converts all 29 values, so 1000 iterations count as 29000 items and the rate is
  // per conversion, not per pass.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(Corpus)));
}

// The format keeps 15 significant digits, so 19.999999999999998 carries to 2.00000000000000e+01.
void SnprintfScientific(benchmark::State& state) {
  char text[512];
  for (auto _ : state) {
    for (const Extended x : Corpus) {
      // The L modifier needs an argument of exactly long double; the cast keeps the call valid
      // whatever type Extended is.
      benchmark::DoNotOptimize(
          std::snprintf(text, sizeof text, "%.14Le", static_cast<long double>(x)));
      // DoNotOptimize sees only the returned length; this makes the stored characters count as
      // used too.
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(Corpus)));
}

// The width of 2 has no counterpart in "%.4Lf"; the 4 decimals do.
void StrRealFixed(benchmark::State& state) {
  for (auto _ : state) {
    for (const Extended x : Corpus) {
      ShortString text = Str_Real(2, 4, x, RealDouble);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(Corpus)));
}

void SnprintfFixed(benchmark::State& state) {
  // The largest double takes the most room here: 309 digits, the point, 4 decimals and the
  // terminating null, 315 bytes in all.
  char text[512];
  for (auto _ : state) {
    for (const Extended x : Corpus) {
      benchmark::DoNotOptimize(
          std::snprintf(text, sizeof text, "%.4Lf", static_cast<long double>(x)));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(Corpus)));
}

}  // namespace

BENCHMARK(StrRealDefault);
BENCHMARK(SnprintfScientific);
BENCHMARK(StrRealFixed);
BENCHMARK(SnprintfFixed);
