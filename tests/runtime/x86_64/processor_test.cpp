// The x86-64 run-time: SSE and integer faults, the prefetch test, the SSE trial, and the
// floating-point modes after start-up.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/is_prefetch.h"
#include "tests/runtime/fault_case.h"
#include "tests/runtime/probe_runner.h"

namespace {

// An SSE overflow and the integer division.
INSTANTIATE_TEST_SUITE_P(SseAndInteger, Fault,
                         testing::Values(FaultCase{"sseoverflow", 205, "SseOverflow"},
                                         FaultCase{"intdivzero", 200, "IntegerDivideByZero"}));

struct PrefetchCase {
  std::vector<unsigned char> Bytes;
  bool Expected;
};

void PrintTo(const PrefetchCase& c, std::ostream* os) {
  for (const unsigned char byte : c.Bytes)
    *os << std::hex << std::uppercase << static_cast<int>(byte) << ' ';
}

class IsPrefetch : public testing::TestWithParam<PrefetchCase> {};

TEST_P(IsPrefetch, ScansPrefixesThenTheOpcode) {
  std::array<unsigned char, 32> code{};
  code.fill(0x90);
  const auto& bytes = GetParam().Bytes;
  std::copy(bytes.begin(), bytes.end(), code.begin());
  EXPECT_EQ(Is_Prefetch(code.data()), GetParam().Expected);
}

std::vector<unsigned char> Prefixed(int count, std::vector<unsigned char> tail) {
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count), 0x3E);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IsPrefetch,
    testing::Values(PrefetchCase{{0x0F, 0x18, 0x00}, true},  // prefetchnta
                    PrefetchCase{{0x0F, 0x0D, 0x08}, true},  // prefetchw
                    PrefetchCase{{0x26, 0x2E, 0x36, 0x3E, 0x0F, 0x18}, true},
                    PrefetchCase{{0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3, 0x0F, 0x0D}, true},
                    PrefetchCase{{0x0F, 0x28, 0xC0}, false},  // another two-byte opcode
                    PrefetchCase{{0x8B, 0x00}, false},        // an ordinary load
                    PrefetchCase{{0x48, 0x0F, 0x18}, false},  // REX is no prefix here
                    PrefetchCase{{0x18}, false},
                    PrefetchCase{Prefixed(14, {0x0F, 0x18}), true},  // the opcode is the 15th byte
                    PrefetchCase{Prefixed(15, {0x0F, 0x18}), false}  // past the 15 bytes scanned
                    ));

TEST(StartUp, FloatingPointModesAreLoaded) {
  const ProbeRun run = RunProbe("fpmodes");
  EXPECT_EQ(ExitCodeOf(run), 0);
  // "cw=XXXX mxcsr=XXXX sse" or "... nosse"
  ASSERT_GE(run.Out.size(), 21u) << run.Out;
  const std::string controlWord = run.Out.substr(3, 4), sseControl = run.Out.substr(14, 4),
                    sse = run.Out.substr(19);
  ASSERT_EQ(run.Out.substr(0, 3) + run.Out.substr(7, 7), "cw= mxcsr=") << run.Out;
  ASSERT_TRUE(IsHexDigits(controlWord, 4) && IsHexDigits(sseControl, 4)) << run.Out;
  // Bit 6 of the control word is reserved; the processor may read it back as 1.
  EXPECT_EQ(std::stoul(controlWord, nullptr, 16) & ~0x40ul, 0x1332ul);
  if (sse == "sse") {
    EXPECT_EQ(sseControl, "1900");
  } else {
    EXPECT_EQ(sse, "nosse");
  }
}

TEST(StartUp, RefusedSseTrialOnlyClearsTheSupportFlag) {
  const ProbeRun run = RunProbe("ssetrial");
  EXPECT_EQ(ExitCodeOf(run), 0);
  EXPECT_EQ(run.Out, "trial refused");
}

}  // namespace
