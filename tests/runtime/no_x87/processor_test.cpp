// The run-time on processors without the x87 (aarch64, riscv64): the software extended
// type takes the control word, the processor's floating-point unit keeps its defaults, and
// no fault is a prefetch.
#include <gtest/gtest.h>

#include "runtime/is_prefetch.h"
#include "tests/runtime/probe_runner.h"

namespace {

TEST(StartUp, ExtendedControlIsLoadedAndTheProcessorUnitKeepsItsDefaults) {
  const ProbeRun run = RunProbe("fpmodes");
  EXPECT_EQ(ExitCodeOf(run), 0);
  // The processor's own unit: to nearest, no exception enabled, no flush to zero, no flag.
  EXPECT_EQ(run.Out, "cw=1332 fp control=00000000");
}

TEST(IsPrefetchNoX87, NoFaultIsAPrefetch) {
  // x86-64's prefetchnta [rax] and aarch64's prfm pldl1keep, [x0].
  const unsigned char prefetches[][4] = {{0x0F, 0x18, 0x00, 0x90}, {0x00, 0x00, 0x80, 0xF9}};
  for (const auto& bytes : prefetches) EXPECT_FALSE(Is_Prefetch(bytes));
}

}  // namespace
