// Processor faults become run-time errors with their numbers, reports and exit codes.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/runtime/fault_case.h"
#include "tests/runtime/probe_runner.h"

namespace {

TEST_P(Fault, StopsWithItsNumberAtTheFaultingInstruction) {
  const FaultCase& c = GetParam();
  const ProbeRun run = RunProbe(c.Scenario);
  EXPECT_EQ(ExitCodeOf(run), static_cast<int>(c.Number));
  const ParsedReport report = ParseReport(run.Out);
  ASSERT_TRUE(report.WellFormed) << run.Out;
  EXPECT_EQ(report.Number, c.Number);
  // The fault's place, the faulting function's return into the main body, the main body's.
  ASSERT_EQ(report.Trace.size(), 3u) << run.Out;
  EXPECT_EQ(report.Trace[0], report.Address);
  // The exit procedure of the scenario finds no exception flag left from the fault.
  EXPECT_EQ(run.Err, "fpu flags 00 00\r\nprobe module finalised\r\n");
  if (!HaveAddr2Line()) return;
  // A fault is placed at its instruction itself, not after a call.
  EXPECT_NE(FunctionAt(report.Address).find(c.Function), std::string::npos)
      << FunctionAt(report.Address);
}

// The extended arithmetic's faults, raised by the x87 or by the software type, and the
// processor's access violation and illegal instruction.
INSTANTIATE_TEST_SUITE_P(
    Faults, Fault,
    testing::Values(FaultCase{"extendedoverflow", 205, "ExtendedProductOverflow"},
                    FaultCase{"doublestore", 205, "DoubleStoreOverflow"},
                    FaultCase{"extendeddivzero", 200, "ExtendedDivideByZero"},
                    FaultCase{"extendedsqrt", 207, "ExtendedSquareRootOfMinusOne"},
                    FaultCase{"extendedzerobyzero", 207, "ExtendedZeroByZero"},
                    FaultCase{"null", 216, "NullRead"},
                    FaultCase{"illegal", 216, "IllegalInstruction"}));

TEST(Faults, AFaultInARoutineThatCallsNoneIsWalkedFromItsCaller) {
  const ProbeRun run = RunProbe("leafnull");
  EXPECT_EQ(ExitCodeOf(run), 216);
  const ParsedReport report = ParseReport(run.Out);
  ASSERT_TRUE(report.WellFormed) << run.Out;
  // The fault's place, the leaf's return into the main body, the main body's.
  ASSERT_EQ(report.Trace.size(), 3u) << run.Out;
  EXPECT_EQ(report.Trace[0], report.Address);
  EXPECT_EQ(report.Trace[2], ParseReport(RunProbe("io106").Out).Trace.back());
  if (!HaveAddr2Line()) return;
  EXPECT_NE(FunctionAt(report.Address).find("LeafNullRead"), std::string::npos)
      << FunctionAt(report.Address);
  EXPECT_EQ(FunctionAt(CallPlace(report.Trace[1])), "MainBody()");
}

TEST(Faults, WithSixteenRecordedTheFaultTakesItsDefaultAction) {
  const ProbeRun run = RunProbe("recordsfull");
  EXPECT_EQ(SignalOf(run), SIGSEGV);
  EXPECT_EQ(run.Out, "");
}

TEST(Faults, ASentSignalIsNoFault) {
  const ProbeRun run = RunProbe("sentsignal");
  EXPECT_EQ(SignalOf(run), SIGFPE);
  EXPECT_FALSE(ParseReport(run.Out).Found);
}

}  // namespace
