// What a descriptor is, and whether two descriptors are one terminal: the console asks the
// terminal for its cursor only where its keyboard reads the answer from the same terminal.
#include "textio/posix/descriptor_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/pseudo_terminal.h"

namespace {

TEST(DescriptorKindTest, TellsATerminalTheNullDeviceAndAPipeApart) {
  Pty terminal;
  const int null = open("/dev/null", O_RDWR);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_EQ(DescriptorKindOf(terminal.Slave()), DescriptorKind::Terminal);
  EXPECT_EQ(DescriptorKindOf(null), DescriptorKind::Device);
  EXPECT_EQ(DescriptorKindOf(pipeFds[0]), DescriptorKind::Other);
  close(null);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(DescriptorKindTest, SameDeviceOnlyForOneTerminalOpenedTwice) {
  Pty one, other;
  const int again = dup(one.Slave());
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_TRUE(SameDevice(one.Slave(), again));
  EXPECT_FALSE(SameDevice(one.Slave(), other.Slave()));
  EXPECT_FALSE(SameDevice(pipeFds[0], pipeFds[1]));
  close(again);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

}  // namespace
