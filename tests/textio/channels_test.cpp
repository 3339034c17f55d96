// Channels on the file device: modes, draining, closing and the I/O results of misuse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "textio/filedevice.h"
#include "textio/textrec.h"

namespace {

// Drives text channels over real descriptors and checks the record's fields, the bytes that arrive
// and the pending result in InOutRes. Each test gets a new pipe; it binds a TextRec to one end
// with OpenStdIO, or to a name with Assign, fills the buffer with Put and collects what was
// delivered with Drain. InOutRes is global and a pending value blocks channel calls, so it is
// zeroed around each test and between the steps of a test that provokes errors.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InOutRes = 0;
    ASSERT_EQ(pipe(fds_), 0);
  }
  void TearDown() override {
    // An end that a test has closed is marked -1, so that its number, which may be in use again,
    // is not closed twice.
    if (fds_[0] >= 0) close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
    InOutRes = 0;
  }
  // Everything the pipe holds once its writing end is closed.
  std::string Drain() {
    // read reports the end of the pipe only when no writing descriptor is left; with this one open
    // the loop would block. The channel can deliver nothing more after this.
    close(fds_[1]);
    fds_[1] = -1;
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<std::size_t>(n));
    return out;
  }
  // Fills the buffer directly, without the device and without a check of the size, so the text
  // must fit in what is left of the buffer.
  void Put(TextRec& t, const std::string& s) {
    for (char c : s) t.Buffer[t.BufPos++] = static_cast<unsigned char>(c);
  }
  int fds_[2] = {-1, -1};
};

TEST_F(ChannelTest, AssignGivesAClosedChannelWithCrLfAndItsOwnBuffer) {
  TextRec t;
  Assign(t, ShortString("name"));
  EXPECT_EQ(t.Handle, UnusedHandle);
  EXPECT_EQ(t.Mode, ModeClosed);
  EXPECT_EQ(t.BufSize, 256);
  // The pointer leads into the record itself, so a bytewise copy of a TextRec would still use the
  // first record's buffer.
  EXPECT_EQ(t.BufPtr, t.Buffer);
  EXPECT_EQ(t.OpenFunc, &FileOpenFunc);
  EXPECT_EQ(t.InOutFunc, nullptr);
  EXPECT_EQ(t.FlushFunc, nullptr);
  ASSERT_EQ(t.LineEnd.Length, 2);
  EXPECT_EQ(t.LineEnd.Chars[0], 13);
  EXPECT_EQ(t.LineEnd.Chars[1], 10);
  EXPECT_STREQ(t.Name, "name");
}

TEST_F(ChannelTest, LineBreakStyleSelectsTheLineEnd) {
  struct Case {
    int style;
    // Style 7 lies outside the three known styles and gives an empty line end.
    std::string lineEnd;
  } cases[] = {{0, "\n"}, {1, "\r\n"}, {2, "\r"}, {7, ""}};
  for (const auto& c : cases) {
    DefaultTextLineBreakStyle = c.style;
    TextRec t;
    Assign(t, ShortString());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.LineEnd.Chars), t.LineEnd.Length),
              c.lineEnd)
        << "style " << c.style;
  }
  // The style is global, and the test of Assign expects CR LF without setting it.
  DefaultTextLineBreakStyle = 1;
}

TEST_F(ChannelTest, MisuseOfAChannelThatIsNotOpenSetsItsResult) {
  TextRec t;
  Assign(t, ShortString());
  Flush(t);
  EXPECT_EQ(InOutRes, 103);
  InOutRes = 0;
  Close(t);
  EXPECT_EQ(InOutRes, 103);
  InOutRes = 0;

  OpenStdIO(t, ModeInput, fds_[0]);
  Flush(t);
  EXPECT_EQ(InOutRes, 105);
  InOutRes = 0;

  // A Mode that is none of the known values gives 102, unlike the 103 of an assigned but closed
  // channel.
  TextRec never;
  never.Mode = 12345;
  Rewrite(never);
  EXPECT_EQ(InOutRes, 102);
}

TEST_F(ChannelTest, NothingChangesWhileAResultIsPending) {
  TextRec t;
  OpenStdIO(t, ModeOutput, fds_[1]);
  Put(t, "abc");
  // Any result but 0 would do. All four calls must return without touching the result, the mode or
  // the three waiting bytes.
  InOutRes = 4;
  Flush(t);
  Close(t);
  Rewrite(t);
  Reset(t);
  EXPECT_EQ(InOutRes, 4);
  EXPECT_EQ(t.Mode, ModeOutput);
  EXPECT_EQ(t.BufPos, 3);
  InOutRes = 0;
  EXPECT_EQ(Drain(), "");
}

TEST_F(ChannelTest, FlushDrainsThroughTheDevice) {
  TextRec t;
  OpenStdIO(t, ModeOutput, fds_[1]);
  EXPECT_EQ(t.InOutFunc, &FileWriteFunc);
  Put(t, "hello");
  // A pipe is no character device: a written line waits for the buffer to fill or a flush.
  t.FlushFunc(t);
  EXPECT_EQ(t.BufPos, 5);
  Flush(t);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(t.BufPos, 0);
  EXPECT_EQ(Drain(), "hello");
}

TEST_F(ChannelTest, CharacterDeviceGetsEveryLineAtOnce) {
  // /dev/null is a character device that takes any bytes, so the test needs no terminal.
  const int fd = open("/dev/null", O_WRONLY);
  ASSERT_GE(fd, 0);
  TextRec t;
  OpenStdIO(t, ModeOutput, fd);
  Put(t, "line");
  t.FlushFunc(t);
  EXPECT_EQ(t.BufPos, 0);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_TRUE(Do_IsDevice(fd));
  EXPECT_FALSE(Do_IsDevice(fds_[1]));
  close(fd);
}

TEST_F(ChannelTest, RewriteOfAnOpenOutputChannelDrainsItFirst) {
  Assign(Output(), ShortString());
  const char* path = "channels_test_rewrite.txt";
  Assign(Output(), ShortString(path));
  Rewrite(Output());
  ASSERT_EQ(InOutRes, 0);
  Put(Output(), "first");
  Rewrite(Output());
  ASSERT_EQ(InOutRes, 0);
  EXPECT_EQ(Output().BufPos, 0);
  EXPECT_EQ(Output().Mode, ModeOutput);
  Close(Output());
  ASSERT_EQ(InOutRes, 0);

  // The second open truncated what the first drained: the file is empty again.
  TextRec in;
  Assign(in, ShortString(path));
  Reset(in);
  ASSERT_EQ(InOutRes, 0);
  // Calls the read function directly; BufEnd 0 means that the file had nothing to give.
  in.InOutFunc(in);
  EXPECT_EQ(in.BufEnd, 0);
  Close(in);
  unlink(path);
}

TEST_F(ChannelTest, AssignDiscardsWaitingBytes) {
  TextRec t;
  OpenStdIO(t, ModeOutput, fds_[1]);
  Put(t, "lost");
  // Assign sets the record up anew without a flush, so the four bytes never reach the pipe.
  Assign(t, ShortString());
  EXPECT_EQ(t.BufPos, 0);
  EXPECT_EQ(t.Mode, ModeClosed);
  EXPECT_EQ(Drain(), "");
}

TEST_F(ChannelTest, CloseOfAStandardHandleKeepsTheHandleOpen) {
  // Each of the three standard handles in turn is the channel's.
  for (THandle* standard : {&StdInputHandle, &StdOutputHandle, &StdErrorHandle}) {
    *standard = fds_[1];
    TextRec t;
    OpenStdIO(t, ModeOutput, fds_[1]);
    Put(t, "kept");
    // The handle equals a standard one, so Close writes the waiting bytes and closes the channel
    // but leaves the descriptor alone.
    Close(t);
    *standard = UnusedHandle;
    EXPECT_EQ(InOutRes, 0);
    EXPECT_EQ(t.Mode, ModeClosed);
    EXPECT_EQ(t.Handle, fds_[1]);
    // Succeeds only while the descriptor is open, and the mark after each "kept" shows that Close
    // had already drained the buffer.
    EXPECT_EQ(write(fds_[1], "!", 1), 1);
  }
  EXPECT_EQ(Drain(), "kept!kept!kept!");
}

TEST_F(ChannelTest, CloseOfAnotherHandleReleasesIt) {
  // A duplicate lets Close release a descriptor of its own while the fixture keeps its writing
  // end.
  const int fd = dup(fds_[1]);
  TextRec t;
  OpenStdIO(t, ModeOutput, fd);
  Close(t);
  EXPECT_EQ(t.Handle, UnusedHandle);
  EXPECT_EQ(write(fd, "x", 1), -1);
}

TEST_F(ChannelTest, ReadOfNothingIsTheEndOfInput) {
  TextRec t;
  OpenStdIO(t, ModeInput, fds_[0]);
  ASSERT_EQ(write(fds_[1], "ab", 2), 2);
  t.InOutFunc(t);
  EXPECT_EQ(t.BufPos, 0);
  EXPECT_EQ(t.BufEnd, 2);
  // Without a writer, read returns 0 at once instead of waiting for more bytes.
  close(fds_[1]);
  fds_[1] = -1;
  // The writer has gone: end of input, and no I/O result.
  t.InOutFunc(t);
  EXPECT_EQ(t.BufPos, 0);
  EXPECT_EQ(t.BufEnd, 0);
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(ChannelTest, WriteToAClosedPipeIsResult101AndEmptiesTheBuffer) {
  TextRec t;
  OpenStdIO(t, ModeOutput, fds_[1]);
  SysGetStdHandle(1);  // as at start-up: a closed pipe must not end the process
  close(fds_[0]);
  fds_[0] = -1;
  Put(t, "nobody reads this");
  Flush(t);
  EXPECT_EQ(InOutRes, 101);
  // The bytes that failed are dropped, so a later Flush does not try them again.
  EXPECT_EQ(t.BufPos, 0);
}

TEST_F(ChannelTest, OperatingSystemErrorsMapToResults) {
  struct Case {
    int error;
    int result;
  } cases[] = {{2, 2},
               {18, 18},
               {19, 150},
               {20, 151},
               {31, 162},
               {32, 5},
               {145, 5},
               {183, 5},
               {33, 33},
               {1000, 1000},
               {70000, 70000 & 0xFFFF}};
  // Errors with no row of their own pass through, cut to 16 bits: 70000 - 65536 gives 4464. Each
  // call also replaces the result left by the row before and clears Errno.
  for (const auto& c : cases) {
    Errno = c.error;
    Errno2InOutRes();
    EXPECT_EQ(InOutRes, c.result) << "error " << c.error;
    EXPECT_EQ(Errno, 0);
  }
}

TEST_F(ChannelTest, OpenOfAMissingFileFailsAndLeavesTheChannelClosed) {
  TextRec t;
  Assign(t, ShortString("/nonexistent/dir/file"));
  Reset(t);
  EXPECT_EQ(InOutRes, 2);  // ENOENT
  EXPECT_EQ(t.Mode, ModeClosed);
}

TEST_F(ChannelTest, StandardChannelsShareTheStandardHandles) {
  SysInitStdIO();
  EXPECT_EQ(Input().Mode, ModeInput);
  EXPECT_EQ(Input().Handle, 0);
  EXPECT_EQ(Input().InOutFunc, &FileReadFunc);
  EXPECT_EQ(Input().FlushFunc, nullptr);
  for (TextRec* t : {&Output(), &StdOut()}) {
    EXPECT_EQ(t->Mode, ModeOutput);
    EXPECT_EQ(t->Handle, 1);
  }
  for (TextRec* t : {&ErrOutput(), &StdErr()}) {
    EXPECT_EQ(t->Mode, ModeOutput);
    EXPECT_EQ(t->Handle, 2);
    EXPECT_EQ(t->CloseFunc, &FileCloseFunc);
    EXPECT_EQ(t->OpenFunc, &FileOpenFunc);
  }
  // Close spares a handle that equals a standard one, so these must not stay set for tests that
  // expect a release.
  StdInputHandle = StdOutputHandle = StdErrorHandle = UnusedHandle;
}

}  // namespace
