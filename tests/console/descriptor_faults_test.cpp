// Every fault a read or a write can meet, injected through the system-call table into
// each path that moves bytes: the file device's read and write, the terminal's keyboard
// read, and the two screen sinks (terminal and stream). One table says what each path
// makes of each fault.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

#include "console/platform/posix/output_sinks.h"
#include "console/platform/posix/terminal_keyboard.h"
#include "textio/filedevice.h"
#include "textio/inoutres.h"
#include "textio/posix/posix_calls.h"

namespace {

// One scripted outcome of a read or a write call: the call fails with Error, or (Error 0)
// takes at most Bytes bytes.
struct Step {
  int Error;
  std::size_t Bytes;
};

// A descriptor that follows a script: the calls take the steps in order; once the script
// is used up, every call moves all it is asked for.
struct FakeDescriptor {
  std::deque<Step> Script;
  std::string Input;         // what reads deliver
  std::string Written;       // what writes took
  std::vector<short> Waits;  // the events of every wait without a time limit
};

FakeDescriptor* Fake = nullptr;

// The step for a call that asks for n bytes: -1 with errno set, or the bytes it moves.
ssize_t Next(std::size_t n) {
  std::size_t bytes = n;
  if (!Fake->Script.empty()) {
    const Step step = Fake->Script.front();
    Fake->Script.pop_front();
    if (step.Error != 0) {
      errno = step.Error;
      return -1;
    }
    bytes = std::min(bytes, step.Bytes);
  }
  return static_cast<ssize_t>(bytes);
}

ssize_t FakeRead(int, void* data, std::size_t n) {
  const ssize_t r = Next(std::min(n, Fake->Input.size()));
  if (r > 0) {
    Fake->Input.copy(static_cast<char*>(data), static_cast<std::size_t>(r));
    Fake->Input.erase(0, static_cast<std::size_t>(r));
  }
  return r;
}

// Takes what is there; with nothing there it fails as a read that would wait, or with the
// error the script gives.
ssize_t FakeReadWithoutWaiting(int, void* data, std::size_t n) {
  if (!Fake->Script.empty() || Fake->Input.empty()) {
    errno = Fake->Script.empty() ? EAGAIN : Fake->Script.front().Error;
    if (!Fake->Script.empty()) Fake->Script.pop_front();
    return -1;
  }
  const std::size_t r = std::min(n, Fake->Input.size());
  Fake->Input.copy(static_cast<char*>(data), r);
  Fake->Input.erase(0, r);
  return static_cast<ssize_t>(r);
}

ssize_t FakeWrite(int, const void* data, std::size_t n) {
  const ssize_t w = Next(n);
  if (w > 0) Fake->Written.append(static_cast<const char*>(data), static_cast<std::size_t>(w));
  return w;
}

// Input is ready while there is some or a step is waiting; output is always ready.
int FakePoll(pollfd* fds, nfds_t, int timeoutMs) {
  if (timeoutMs < 0) Fake->Waits.push_back(fds->events);
  const bool ready = fds->events == POLLOUT || !Fake->Input.empty() || !Fake->Script.empty();
  fds->revents = ready ? fds->events : short{0};
  return ready ? 1 : 0;
}

constexpr int Descriptor = 5;
const std::string Input = "1 2";
const std::string Output = "xyz";
// The terminal's read ends the program as a hang-up does.
const std::string HangUp = "(hang-up)";

struct Case {
  const char* Fault;
  std::vector<Step> Script;
  std::vector<short> Waits;  // on the read paths; the write paths wait for POLLOUT alike
  std::string FileRead;
  std::uint16_t FileReadResult;
  std::string Written;        // by the file device and by both sinks
  std::uint16_t WriteResult;  // of the file device and the stream sink; the terminal sink sets none
  std::string TerminalKeys;
};

const Case Cases[] = {
    {"none", {}, {}, Input, 0, Output, 0, Input},
    {"EINTR", {{EINTR, 0}}, {}, Input, 0, Output, 0, Input},
    // A short read gives what is there; a short write goes on with the rest.
    {"short", {{0, 1}}, {}, "1", 0, Output, 0, Input},
    {"EAGAIN", {{EAGAIN, 0}}, {POLLIN}, Input, 0, Output, 0, Input},
    {"EAGAIN twice", {{EAGAIN, 0}, {EAGAIN, 0}}, {POLLIN, POLLIN}, Input, 0, Output, 0, Input},
    // A terminal that has hung up fails its reads with EIO: the end of input.
    {"EIO", {{EIO, 0}}, {}, "", 0, "", 101, HangUp},
    {"EFBIG", {{EFBIG, 0}}, {}, "", 158, "", 101, HangUp},
    {"ENOSPC", {{ENOSPC, 0}}, {}, "", 159, "", 101, HangUp},
    {"EPIPE", {{EPIPE, 0}}, {}, "", 5, "", 101, HangUp},
    // The file-size limit reached within a write: what went before it stays written.
    {"short, then EFBIG", {{0, 1}, {EFBIG, 0}}, {}, "1", 0, "x", 101, HangUp},
};

class DescriptorFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Posix;
    savedBeforeWait_ = BeforeInputWait;
    BeforeInputWait = nullptr;
    Posix.Read = FakeRead;
    Posix.ReadWithoutWaiting = FakeReadWithoutWaiting;
    Posix.Write = FakeWrite;
    Posix.Poll = FakePoll;
    InOutRes = 0;
    Errno = 0;
  }
  void TearDown() override {
    Posix = saved_;
    BeforeInputWait = savedBeforeWait_;
    Fake = nullptr;
    InOutRes = 0;
  }

  // A fresh descriptor with the case's script.
  FakeDescriptor& Start(const Case& c) {
    fake_ = FakeDescriptor{{c.Script.begin(), c.Script.end()}, Input, "", {}};
    Fake = &fake_;
    InOutRes = 0;
    return fake_;
  }

  static std::vector<short> AsWrites(const std::vector<short>& waits) {
    return std::vector<short>(waits.size(), POLLOUT);
  }

 private:
  PosixCalls saved_{};
  void (*savedBeforeWait_)() = nullptr;
  FakeDescriptor fake_;
};

TEST_F(DescriptorFaultsTest, FileDeviceRead) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Fault);
    FakeDescriptor& d = Start(c);
    char buffer[TextBufSize];
    const std::int32_t n = Do_Read(Descriptor, buffer, TextBufSize);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), c.FileRead);
    EXPECT_EQ(InOutRes, c.FileReadResult);
    EXPECT_EQ(Errno, 0);
    EXPECT_EQ(d.Waits, c.Waits);
  }
}

// With output held back (the console's hook set), a read first takes what is there without
// waiting; only when it would wait, or cannot tell, does the held output go first.
int HeldOutputWrites = 0;
void CountHeldOutputWrite() { ++HeldOutputWrites; }

TEST_F(DescriptorFaultsTest, FileDeviceReadLetsHeldOutputGoOnlyBeforeAWait) {
  struct HeldCase {
    const char* Situation;
    std::string Input;
    std::vector<Step> Script;  // for the read without waiting
    int Writes;
  } cases[] = {
      {"input there", Input, {}, 0},
      {"nothing there yet", "", {}, 1},
      {"cannot tell", Input, {{EOPNOTSUPP, 0}}, 1},
  };
  BeforeInputWait = CountHeldOutputWrite;
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.Situation);
    FakeDescriptor& d = Start(Cases[0]);
    d.Input = c.Input;
    d.Script.assign(c.Script.begin(), c.Script.end());
    HeldOutputWrites = 0;
    char buffer[TextBufSize];
    const std::int32_t n = Do_Read(Descriptor, buffer, TextBufSize);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), c.Input);
    EXPECT_EQ(HeldOutputWrites, c.Writes);
    EXPECT_EQ(InOutRes, 0);
  }
}

// Held output that fails to go out before a read sets its I/O result (the stream sink's
// 101), and that result stands: the read reads nothing, whatever it would have met.
void FailHeldOutput() { InOutRes = 101; }

TEST_F(DescriptorFaultsTest, FileDeviceReadAfterHeldOutputFailedReadsNothing) {
  struct ReadCase {
    const char* Read;
    std::vector<Step> Script;  // the read without waiting, then the read
  } cases[] = {
      {"that would take the input", {{EOPNOTSUPP, 0}}},
      {"that would fail itself", {{EOPNOTSUPP, 0}, {EBADF, 0}}},
  };
  BeforeInputWait = FailHeldOutput;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.Read);
    FakeDescriptor& d = Start(Cases[0]);
    d.Script.assign(c.Script.begin(), c.Script.end());
    char buffer[TextBufSize];
    EXPECT_EQ(Do_Read(Descriptor, buffer, TextBufSize), 0);
    EXPECT_EQ(InOutRes, 101);
    EXPECT_EQ(d.Input, Input);
  }
}

TEST_F(DescriptorFaultsTest, FileDeviceWrite) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Fault);
    FakeDescriptor& d = Start(c);
    TextRec t{};
    t.Handle = Descriptor;
    t.BufPtr = t.Buffer;
    Output.copy(reinterpret_cast<char*>(t.Buffer), Output.size());
    t.BufPos = static_cast<std::int32_t>(Output.size());
    FileWriteFunc(t);
    EXPECT_EQ(d.Written, c.Written);
    EXPECT_EQ(InOutRes, c.WriteResult);
    EXPECT_EQ(t.BufPos, 0);
    EXPECT_EQ(d.Waits, AsWrites(c.Waits));
  }
}

// The stream's sink reports a lost write as the file device does; the terminal's sets no
// result.
TEST_F(DescriptorFaultsTest, ScreenSinks) {
  struct Sink {
    const char* Name;
    void (*Write)(const char* data, std::size_t n);
    bool SetsResult;
  };
  for (const Sink sink :
       {Sink{"stream", WriteToOutput, true}, Sink{"terminal", WriteToTerminal, false}}) {
    for (const Case& c : Cases) {
      SCOPED_TRACE(std::string(sink.Name) + ", " + c.Fault);
      FakeDescriptor& d = Start(c);
      sink.Write(Output.data(), Output.size());
      EXPECT_EQ(d.Written, c.Written);
      EXPECT_EQ(InOutRes, sink.SetsResult ? c.WriteResult : 0);
      EXPECT_EQ(d.Waits, AsWrites(c.Waits));
    }
  }
}

// The characters of the keys that the terminal's bytes gave, asked for without a wait: twice
// when the first finds none, since the look right after a read that took all there was is
// left to the wait that a reader makes then.
std::string TypedKeys(TerminalKeyboard& keyboard) {
  std::string keys;
  InputRecord record;
  while ((keyboard.GetNumberOfInputEvents() > 0 || keyboard.GetNumberOfInputEvents() > 0) &&
         keyboard.ReadInput(record)) {
    keys.push_back(static_cast<char>(record.KeyEvent.AsciiChar));
  }
  return keys;
}

TEST_F(DescriptorFaultsTest, TerminalKeyboardRead) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Fault);
    FakeDescriptor& d = Start(c);
    TerminalKeyboard keyboard(Descriptor);
    if (c.TerminalKeys == HangUp) {
      EXPECT_EXIT(TypedKeys(keyboard), ::testing::KilledBySignal(SIGHUP), "");
      continue;
    }
    EXPECT_EQ(TypedKeys(keyboard), c.TerminalKeys);
    EXPECT_EQ(d.Waits, c.Waits);
    EXPECT_TRUE(d.Script.empty());
  }
}

}  // namespace
