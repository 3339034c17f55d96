// What a descriptor is, and whether two descriptors are one terminal: the console asks the
// terminal for its cursor only where its keyboard reads the answer from the same terminal.
#include "textio/posix/descriptor_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The slave side of a new pseudo-terminal, open as a program's terminal would be.
class Terminal {
 public:
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
  }
  ~Terminal() {
    close(slave_);
    close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int Slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
};

TEST(DescriptorKindTest, TellsATerminalTheNullDeviceAndAPipeApart) {
  Terminal terminal;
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
  Terminal one, other;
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
