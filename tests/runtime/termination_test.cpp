// Start-up and the end of a run without an error: flushes, exit procedures, modules.
#include <gtest/gtest.h>

#include <csignal>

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

// An uncaught C++ exception ends the process with a report of what it was and abort; the
// run-time's own report and exit code are not for it.
TEST(Termination, UncaughtExceptionIsReportedAndAborts) {
  const ProbeRun run = RunProbe("uncaught");
  EXPECT_EQ(SignalOf(run), SIGABRT);
  EXPECT_NE(run.Err.find("terminate called after throwing"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("what():  probe exception\n"), std::string::npos) << run.Err;
  EXPECT_FALSE(ParseReport(run.Out).Found) << run.Out;
}

}  // namespace
