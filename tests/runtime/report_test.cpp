// Run-time error stops raised by the program: the report's form, its addresses, the exit code.
#include <gtest/gtest.h>

#include "tests/runtime/probe_runner.h"

namespace {

std::string EntryAddress() {
  static const std::string entry = ParseReport(RunProbe("io106").Out).Trace.back();
  return entry;
}

struct PendingCase {
  const char* Scenario;
  unsigned Number;
  int ExitCode;
};

void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.Scenario; }

class PendingIoResult : public testing::TestWithParam<PendingCase> {};

TEST_P(PendingIoResult, StopsAtTheNextCheckWithTwoAddressLines) {
  const PendingCase& c = GetParam();
  const ProbeRun run = RunProbe(c.Scenario);
  EXPECT_EQ(ExitCodeOf(run), c.ExitCode);
  const ParsedReport report = ParseReport(run.Out);
  ASSERT_TRUE(report.WellFormed) << run.Out;
  ASSERT_EQ(report.Trace.size(), 2u) << run.Out;
  // The whole output is the report, every line ended by CR LF, the empty line last.
  EXPECT_EQ(run.Out, "Runtime error " + std::to_string(c.Number) + " at $" + report.Address +
                         "\r\n  $" + report.Address + "\r\n  $" + report.Trace[1] + "\r\n\r\n");
  // Modules are finalised; nothing after the check runs.
  EXPECT_EQ(run.Err, "probe module finalised\r\n");
}

INSTANTIATE_TEST_SUITE_P(Report, PendingIoResult,
                         testing::Values(PendingCase{"io106", 106, 106},
                                         PendingCase{"io1000", 1000, 232}));

TEST(Report, AddressesAreTheProgramsOwn) {
  if (!HaveAddr2Line()) GTEST_SKIP() << "addr2line is not available";
  const ParsedReport report = ParseReport(RunProbe("io106").Out);
  ASSERT_EQ(report.Trace.size(), 2u);
  EXPECT_EQ(FunctionAt(CallPlace(report.Address)), "MainBody()");
  EXPECT_EQ(FunctionAt(CallPlace(report.Trace[1])), "CallOutermost");
}

struct RaisedCase {
  const char* Scenario;
  unsigned Number;
  const char* Function;
};

void PrintTo(const RaisedCase& c, std::ostream* os) { *os << c.Scenario; }

class RaisedError : public testing::TestWithParam<RaisedCase> {};

TEST_P(RaisedError, IsPlacedAfterTheCallInItsCaller) {
  const RaisedCase& c = GetParam();
  const ProbeRun run = RunProbe(c.Scenario);
  EXPECT_EQ(ExitCodeOf(run), static_cast<int>(c.Number));
  const ParsedReport report = ParseReport(run.Out);
  ASSERT_TRUE(report.WellFormed) << run.Out;
  EXPECT_EQ(report.Number, c.Number);
  // The error's place, the caller's return into the main body, the main body's into the entry.
  ASSERT_EQ(report.Trace.size(), 3u) << run.Out;
  EXPECT_EQ(report.Trace[0], report.Address);
  EXPECT_EQ(report.Trace[2], EntryAddress());
  if (!HaveAddr2Line()) return;
  EXPECT_NE(FunctionAt(CallPlace(report.Address)).find(c.Function), std::string::npos);
  EXPECT_EQ(FunctionAt(CallPlace(report.Trace[1])), "MainBody()");
}

INSTANTIATE_TEST_SUITE_P(Report, RaisedError,
                         testing::Values(RaisedCase{"runerror", 201, "RaiseRunError"},
                                         RaisedCase{"handleerror", 204, "RaiseHandleError"}));

TEST(Report, FaultInTheFrameWalkEndsOnlyTheWalk) {
  const ProbeRun run = RunProbe("brokenframe");
  // The walk's own fault (216) changes neither the exit code nor the lines already written.
  EXPECT_EQ(ExitCodeOf(run), 204);
  EXPECT_EQ(run.Out, "Runtime error 204 at $00ABCDEF\r\n  $00ABCDEF\r\n  $12345678\r\n\r\n");
}

TEST(Report, BacktraceToAPipeFollowsTheWholeChain) {
  const ParsedReport report = ParseReport(RunProbe("deep").Out);
  ASSERT_TRUE(report.WellFormed);
  // The error's place, then the 41 frames of the recursion, its starter and the main body.
  EXPECT_EQ(report.Trace.size(), 1u + 43u);
  EXPECT_EQ(report.Trace.back(), EntryAddress());
}

TEST(Report, BacktraceToATerminalHoldsAtMostNineCallers) {
  const ProbeRun run = RunProbeOnTerminal("deep");
  EXPECT_EQ(ExitCodeOf(run), 106);
  const ParsedReport report = ParseReport(run.Out);
  ASSERT_TRUE(report.WellFormed) << run.Out;
  EXPECT_EQ(report.Trace.size(), 1u + 9u);
}

TEST(Report, AnUnboundedChainIsCutAfter257Callers) {
  const ProbeRun run = RunProbe("stackoverflow");
  EXPECT_EQ(ExitCodeOf(run), 216);
  const ParsedReport report = ParseReport(run.Out);
  ASSERT_TRUE(report.WellFormed);
  EXPECT_EQ(report.Trace.size(), 1u + 257u);
}

}  // namespace
