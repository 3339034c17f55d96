// The backtrace: the line form and the walk along a frame chain laid out in memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/backtrace.h"
#include "runtime/caller_frame.h"
#include "runtime/dump_stack.h"
#include "textio/inoutres.h"

namespace {

struct AddressCase {
  std::uint64_t Address;
  const char* Line;
};

// GoogleTest finds this by argument-dependent lookup and prints the expected line as the parameter
// instead of raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.Line; }

class BackTraceLine : public testing::TestWithParam<AddressCase> {};

// The address is 64 bits wide so that a case can set bits above the low 32: 0x123456789ABCDEF0
// must come out as 9ABCDEF0.
TEST_P(BackTraceLine, IsEightUpperCaseDigitsOfTheLow32Bits) {
  const auto address = static_cast<std::uintptr_t>(GetParam().Address);
  EXPECT_EQ(SysBackTraceStr(reinterpret_cast<CodePointer>(address)).View(), GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(Report, BackTraceLine,
                         testing::Values(AddressCase{0, "  $00000000"},
                                         AddressCase{0x401A2F, "  $00401A2F"},
                                         AddressCase{0xFEDCBA98, "  $FEDCBA98"},
                                         AddressCase{0x123456789ABCDEF0, "  $9ABCDEF0"}));

// The frame whose record a test lays out (the processor decides where a frame keeps its
// record).
FramePointer FrameOf(FrameRecord* record) {
  // Treating the record's address as a frame measures how far RecordOf moves. Taking that distance
  // off gives the frame whose RecordOf is this record: if RecordOf adds 16, the frame lies 16
  // bytes below.
  const auto offset =
      reinterpret_cast<const char*>(RecordOf(record)) - reinterpret_cast<const char*>(record);
  return reinterpret_cast<char*>(record) - offset;
}

// A channel whose bytes land in Captured; its handle decides whether it counts as a device.
std::string Captured;

void Capture(TextRec& t) {
  Captured.append(reinterpret_cast<const char*>(t.BufPtr), static_cast<std::size_t>(t.BufPos));
  // Marks the buffer as empty, so bytes already captured are not appended again at the next call.
  t.BufPos = 0;
}

class DumpStack : public testing::Test {
 protected:
  void SetUp() override {
    InOutRes = 0;
    Captured.clear();
    ASSERT_EQ(pipe(pipe_), 0);
    device_ = open("/dev/null", O_WRONLY);
    ASSERT_GE(device_, 0);
  }
  void TearDown() override { close(pipe_[0]), close(pipe_[1]), close(device_); }

  // Walks from frames[0] and returns the lines written.
  std::vector<std::string> Dump(FramePointer start, bool toDevice) {
    TextRec t;
    Assign(t, ShortString());
    t.Mode = ModeOutput;
    // Only the kind of descriptor matters here: output goes through Capture, so nothing is written
    // to the pipe or the device.
    t.Handle = toDevice ? device_ : pipe_[1];
    t.InOutFunc = Capture;
    Dump_Stack(t, start);
    // Hands Capture what is still buffered; without it the last lines could be missing from the
    // split below.
    Flush(t);
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < Captured.size();) {
      const std::size_t end = Captured.find("\r\n", pos);
      if (end == std::string::npos) {
        ADD_FAILURE() << "line without CR LF";
        // Going on would wrap npos + 2 round to 1 and scan the same text again.
        break;
      }
      lines.push_back(Captured.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }

  // A climbing chain of count frames with return addresses 1, 2, 3...; the last has a null link.
  static std::vector<FrameRecord> Chain(std::size_t count) {
    // Sized once, because the links are addresses into this storage: growing or copying the vector
    // would leave them pointing at the old records. Elements lie at rising addresses, which makes
    // the chain climb.
    std::vector<FrameRecord> frames(count);
    for (std::size_t i = 0; i < count; ++i) {
      frames[i].Link = i + 1 < count ? FrameOf(&frames[i + 1]) : nullptr;
      frames[i].ReturnAddress = reinterpret_cast<CodePointer>(i + 1);
    }
    return frames;
  }

  // TearDown runs even when SetUp fails, and closing -1 then does no harm.
  int pipe_[2] = {-1, -1};
  int device_ = -1;
};

TEST_F(DumpStack, WritesOneLinePerFrameUpToTheNullLink) {
  auto frames = Chain(3);
  EXPECT_EQ(Dump(FrameOf(frames.data()), false),
            (std::vector<std::string>{"  $00000001", "  $00000002", "  $00000003"}));
}

TEST_F(DumpStack, NullFrameWritesNothing) { EXPECT_TRUE(Dump(nullptr, false).empty()); }

TEST_F(DumpStack, NullReturnAddressStopsBeforeItsLine) {
  auto frames = Chain(5);
  frames[2].ReturnAddress = nullptr;
  EXPECT_EQ(Dump(FrameOf(frames.data()), false).size(), 2u);
}

TEST_F(DumpStack, OnlyAClimbingChainIsFollowed) {
  auto frames = Chain(5);
  // The link is judged after the frame's own line is written, so frames 0, 1 and 2 still appear.
  frames[2].Link = FrameOf(&frames[1]);  // points back down
  EXPECT_EQ(Dump(FrameOf(frames.data()), false).size(), 3u);
  frames[2].Link = FrameOf(&frames[2]);  // points at itself
  // Dump appends to Captured, so without this the second walk would return the first one's three
  // lines too.
  Captured.clear();
  EXPECT_EQ(Dump(FrameOf(frames.data()), false).size(), 3u);
}

struct LimitCase {
  std::size_t Frames;
  bool ToDevice;
  std::size_t Lines;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.Frames << (c.ToDevice ? " frames to a device" : " frames to a pipe");
}

class DumpStackLimit : public DumpStack, public testing::WithParamInterface<LimitCase> {};

TEST_P(DumpStackLimit, StopsAfterMaxFrameDumpOnADeviceAnd256Elsewhere) {
  auto frames = Chain(GetParam().Frames);
  const auto lines = Dump(FrameOf(frames.data()), GetParam().ToDevice);
  ASSERT_EQ(lines.size(), GetParam().Lines);
  // Chain numbers its return addresses from 1, so the last line shows which frame the walk ended
  // at, not just how many lines came: 257 lines end in $00000101.
  EXPECT_EQ(lines.back(), SysBackTraceStr(reinterpret_cast<CodePointer>(GetParam().Lines)).View());
}

// The cases sit on both sides of each limit: 9 and 10 frames to a device both give 9 lines, 257
// and 258 to a pipe both give 257.
INSTANTIATE_TEST_SUITE_P(Report, DumpStackLimit,
                         testing::Values(LimitCase{9, true, 9}, LimitCase{10, true, 9},
                                         LimitCase{300, true, 9}, LimitCase{10, false, 10},
                                         LimitCase{257, false, 257}, LimitCase{258, false, 257},
                                         LimitCase{300, false, 257}));

}  // namespace
