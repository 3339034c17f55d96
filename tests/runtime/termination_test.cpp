// Start-up and the end of a run without an error: flushes, exit procedures, modules, modes.
#include <gtest/gtest.h>


#include "tests/runtime/probe_runner.h"

namespace {

TEST(Termination, NormalEndFlushesEveryChannelInOrder) {
  const ProbeRun run = RunProbe("normal");
  EXPECT_EQ(ExitCodeOf(run), 0);
  // Output is flushed before StdOut, ErrOutput before StdErr; no text had a line end.
  EXPECT_EQ(run.Out, "AC");
  EXPECT_EQ(run.Err, "Bbody ended\r\nprobe module finalised\r\n");
}

TEST(Termination, ExitProceduresRunInChainOrderEachWithInOutResCleared) {
  const ProbeRun run = RunProbe("exitprocs");
  EXPECT_EQ(ExitCodeOf(run), 0);
  EXPECT_EQ(run.Out, "");
  // The second procedure leaves an I/O result; the first still writes its line.
  EXPECT_EQ(run.Err, "body ended\r\nexit proc 2\r\nexit proc 1\r\nprobe module finalised\r\n");
}

TEST(Termination, FailingModuleInitialisationIsReportedAndNotFinalised) {
  const ProbeRun run = RunProbe("initfail");
  EXPECT_EQ(ExitCodeOf(run), 103);
  const ParsedReport report = ParseReport(run.Out);
  ASSERT_TRUE(report.WellFormed) << run.Out;
  EXPECT_EQ(report.Number, 103u);
  EXPECT_EQ(run.Err, "");
}

TEST(StartUp, FloatingPointModesAreLoaded) {
  const ProbeRun run = RunProbe("fpmodes");
  EXPECT_EQ(ExitCodeOf(run), 0);
  // "cw=XXXX mxcsr=XXXX sse" or "... nosse"
  ASSERT_GE(run.Out.size(), 21u) << run.Out;
  const std::string controlWord = run.Out.substr(3, 4), sseControl = run.Out.substr(14, 4), sse = run.Out.substr(19);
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
