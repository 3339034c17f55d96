// ReadReal, ReadEnd and ReadLineEnd on a channel whose device hands out its bytes in small
// chunks, so that tokens and line ends meet refill boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "textio/read.h"
#include "textio/val_real.h"

namespace {

using namespace std::string_literals;

// An input device that hands out its bytes in chunks of the given sizes, taken in turn.
// The buffer beyond the delivered bytes is filled with digits, so a reader that looks past
// BufEnd changes the numbers it reads.
class ChunkDevice {
 public:
  // The list of chunks must not be empty, because Refill takes an index modulo its size.
  ChunkDevice(std::string bytes, std::vector<int> chunks)
      : bytes_(std::move(bytes)), chunks_(std::move(chunks)) {}

  // The record keeps a bare pointer to this device in Handle, so the device must stay at its
  // address for as long as the record is read. The fields are set after Assign so that these
  // values are the ones that stand.
  void Bind(TextRec& t) {
    Assign(t, ShortString());
    t.Mode = ModeInput;
    t.Handle = reinterpret_cast<THandle>(this);
    t.InOutFunc = Refill;
    t.FlushFunc = CountFlush;
  }

  // Everything not yet consumed: the rest of the buffer, then what the device still holds.
  std::string Unread(const TextRec& t) const {
    const auto* buffer = reinterpret_cast<const char*>(t.BufPtr);
    // The count in delivered_ covers bytes copied into the buffer, consumed or not, so the two
    // pieces neither overlap nor leave a gap.
    return std::string(buffer + t.BufPos, buffer + t.BufEnd) + bytes_.substr(delivered_);
  }

  int Refills() const { return refills_; }
  int Flushes() const { return flushes_; }

 private:
  static ChunkDevice& Of(TextRec& t) { return *reinterpret_cast<ChunkDevice*>(t.Handle); }

  static void Refill(TextRec& t) {
    ChunkDevice& d = Of(t);
    // The number of refills so far picks the size, and the list starts again at its end: with {8,
    // 11} the calls ask for 8, 11, 8 and so on.
    const int chunk = d.chunks_[static_cast<std::size_t>(d.refills_) % d.chunks_.size()];
    // Once everything is delivered n is 0, which leaves BufPos equal to BufEnd: an empty buffer
    // after a refill is how the device reports the end of input.
    const int n = std::min({chunk, t.BufSize, static_cast<int>(d.bytes_.size() - d.delivered_)});
    std::memset(t.BufPtr, '9', static_cast<std::size_t>(t.BufSize));
    std::memcpy(t.BufPtr, d.bytes_.data() + d.delivered_, static_cast<std::size_t>(n));
    d.delivered_ += static_cast<std::size_t>(n);
    t.BufPos = 0;
    t.BufEnd = n;
    ++d.refills_;
  }

  static void CountFlush(TextRec& t) { ++Of(t).flushes_; }

  std::string bytes_;
  std::vector<int> chunks_;
  std::size_t delivered_ = 0;
  int refills_ = 0;
  int flushes_ = 0;
};

// Compares the bits, because -0 == 0 holds for floating values and would let a negative zero pass.
bool IsPlusZero(Extended x) {
  const ExtendedBits b = BitsOf(x);
  return b.Significand == 0 && b.SignExponent == 0;
}

// Channel cases, run for several chunk sizes.
class ReadChannelTest : public ::testing::TestWithParam<int> {
 protected:
  // The result is global and a pending one keeps reads from consuming anything, so a value left by
  // one test would spoil the next.
  void SetUp() override { InOutRes = 0; }
  void TearDown() override { InOutRes = 0; }

  // Each call destroys the previous device and binds the record to the new one, so a reference
  // from an earlier call must not be used afterwards.
  ChunkDevice& Open(const std::string& bytes) {
    device_ = std::make_unique<ChunkDevice>(bytes, std::vector<int>{GetParam()});
    device_->Bind(t_);
    return *device_;
  }
  std::string Unread() const { return device_->Unread(t_); }
  Extended Read() {
    // Starts from a value that no case expects, so a read that fails without storing its zero is
    // noticed.
    Extended value = 12345;
    ReadReal(t_, value);
    return value;
  }

  TextRec t_{};
  std::unique_ptr<ChunkDevice> device_;
};

INSTANTIATE_TEST_SUITE_P(ChunkSizes, ReadChannelTest, ::testing::Values(1, 2, 3, 7, 256),
                         ::testing::PrintToStringParamName());

TEST_P(ReadChannelTest, BlanksThenANumberLeaveTheLineEndUnread) {
  Open("  1.5e3\r\n");
  EXPECT_EQ(Read(), 1500);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(Unread(), "\r\n");
}

TEST_P(ReadChannelTest, ThreeNumbersReadAlikeOnOneLineOrSeveral) {
  // Line ends count as blanks between numbers. The third case also shows that reading stops right
  // after the 2, with the blank and the 4 left over.
  struct Case {
    std::string input;
    std::string unread;
  } cases[] = {{"1 -3 2\r\n", "\r\n"},
               {"1\r\n-3\r\n2\r\n", "\r\n"},
               {"\r\n\r\n1\r\n\r\n-3 \t 2 4\r\n", " 4\r\n"},
               {"1\n-3\r2\n", "\n"}};
  for (const auto& c : cases) {
    Open(c.input);
    EXPECT_EQ(Read(), 1) << c.input;
    EXPECT_EQ(Read(), -3) << c.input;
    EXPECT_EQ(Read(), 2) << c.input;
    EXPECT_EQ(InOutRes, 0) << c.input;
    EXPECT_EQ(Unread(), c.unread) << c.input;
  }
}

TEST_P(ReadChannelTest, TokenRunsAcrossRefills) {
  // The token has 25 bytes, so chunks of 7 need four refills for it, while chunks of 256 deliver
  // it in one.
  Open("3.14159265358979323846e-7 x");
  std::int32_t position = -1;
  const Extended whole = ValReal(ShortString("3.14159265358979323846e-7"), position);
  ASSERT_EQ(position, 0);
  const Extended read = Read();
  EXPECT_EQ(BitsOf(read).Significand, BitsOf(whole).Significand);
  EXPECT_EQ(BitsOf(read).SignExponent, BitsOf(whole).SignExponent);
  EXPECT_EQ(Unread(), " x");
}

TEST_P(ReadChannelTest, LongTokenIsCutAt255BytesAndTheRestBeginsTheNextToken) {
  std::string digits;
  // The digits cycle from 1 to 9 without a zero. The cut after 255 leaves 45 digits, and the
  // second read starts at a 4, since 255 % 9 is 3.
  for (int i = 0; i < 300; ++i) digits += static_cast<char>('1' + i % 9);
  Open(digits + "\r\n");
  std::int32_t position = -1;
  const Extended head = ValReal(ShortString(digits.substr(0, 255)), position);
  const Extended tail = ValReal(ShortString(digits.substr(255)), position);

  EXPECT_EQ(Read(), head);
  EXPECT_EQ(Unread(), digits.substr(255) + "\r\n");
  EXPECT_EQ(Read(), tail);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(Unread(), "\r\n");
}

TEST_P(ReadChannelTest, RejectedTokenIsConsumedButNotTheBlankAfterIt) {
  // The comma, 0x7F and the bytes above it are not blanks, so they belong to the token. The whole
  // token is consumed up to the space, and the value is +0 with result 106.
  for (const char* input : {"1,5 7", "\xA0\xA1 7", "5\x7F 7", "\xFF 7"}) {
    Open(input);
    EXPECT_TRUE(IsPlusZero(Read())) << input;
    EXPECT_EQ(InOutRes, 106) << input;
    EXPECT_EQ(Unread(), " 7") << input;
    InOutRes = 0;
  }
}

TEST_P(ReadChannelTest, EveryControlByteIsABlank) {
  // The s suffix keeps the leading zero byte; a plain literal would end there and give an empty
  // input.
  Open("\0\x01\x1F\t 5\x08"s);
  EXPECT_EQ(Read(), 5);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(Unread(), "\x08");
}

TEST_P(ReadChannelTest, EndOfInputIsAnErrorOnlyBeforeAnyBlank) {
  struct Case {
    std::string input;
    std::uint16_t result;
  } cases[] = {{"", 106}, {"   ", 0}, {"\r\n", 0}};
  for (const auto& c : cases) {
    Open(c.input);
    EXPECT_TRUE(IsPlusZero(Read())) << c.input;
    EXPECT_EQ(InOutRes, c.result) << c.input;
    EXPECT_EQ(Unread(), "");
    InOutRes = 0;
  }
  // A number that runs up to the end of input is complete, with no blank needed after it.
  Open("42");
  EXPECT_EQ(Read(), 42);
  EXPECT_EQ(InOutRes, 0);
}

TEST_P(ReadChannelTest, CtrlZMarksTheEndOfInputAndIsNeverConsumed) {
  // The literals are split after \x1A because the escape would otherwise take the 5 as another hex
  // digit. Blanks before the mark do not excuse it: the second case gives 106, where blanks before
  // a plain end give 0.
  struct Case {
    std::string input;
    Extended value;
    std::uint16_t result;
    std::string unread;
  } cases[] = {
      {"\x1A"
       "5",
       0, 106,
       "\x1A"
       "5"},
      {"  \x1A"
       "5",
       0, 106,
       "\x1A"
       "5"},
      {"12\x1A", 12, 0, "\x1A"},
  };
  for (const auto& c : cases) {
    Open(c.input);
    EXPECT_EQ(Read(), c.value) << c.input;
    EXPECT_EQ(InOutRes, c.result) << c.input;
    EXPECT_EQ(Unread(), c.unread) << c.input;
    InOutRes = 0;
    // The mark goes on marking the end for every later read.
    EXPECT_TRUE(IsPlusZero(Read())) << c.input;
    EXPECT_EQ(InOutRes, 106) << c.input;
    ReadLineEnd(t_);
    EXPECT_EQ(Unread(), c.unread.substr(c.unread.find('\x1A'))) << c.input;
    InOutRes = 0;
  }
}

TEST_P(ReadChannelTest, ReadLineEndStopsBeforeACtrlZMark) {
  // In the last case the byte after the CR is the mark and not an LF, so the CR alone ends the
  // line and the mark stays unread.
  struct Case {
    std::string input;
    std::string unread;
  } cases[] = {{"ab\x1A\n", "\x1A\n"}, {"\x1A\n", "\x1A\n"}, {"\r\x1A\n", "\x1A\n"}};
  for (const auto& c : cases) {
    Open(c.input);
    ReadLineEnd(t_);
    EXPECT_EQ(InOutRes, 0);
    EXPECT_EQ(Unread(), c.unread) << c.input;
  }
}

TEST_P(ReadChannelTest, ReadLineEndConsumesThroughTheLineEnd) {
  // Only a CR directly followed by an LF counts as one line end: "\r\r\n" ends at its first CR,
  // and "\n\r\n" at its LF, each leaving "\r\n".
  struct Case {
    std::string input;
    std::string unread;
  } cases[] = {
      {"abc\rdef\n", "def\n"}, {"\n", ""},       {"\nx", "x"},       {"ab\r\nxy", "xy"},
      {"\r\r\n", "\r\n"},      {"ab\rxy", "xy"}, {"\n\r\n", "\r\n"}, {"1 2\r\n3\r\n", "3\r\n"},
  };
  for (const auto& c : cases) {
    auto& device = Open(c.input);
    ReadLineEnd(t_);
    EXPECT_EQ(InOutRes, 0);
    EXPECT_EQ(Unread(), c.unread) << c.input;
    EXPECT_EQ(device.Flushes(), 0) << c.input;
  }
}

TEST_P(ReadChannelTest, ReadLineEndAtTheEndOfInputFlushesWithoutError) {
  // After the CR of the last input the reader still has to look for an LF and finds the end
  // instead, which counts as the end of input and flushes once.
  for (const std::string input : {"", "abc", "ab\r"}) {
    auto& device = Open(input);
    ReadLineEnd(t_);
    EXPECT_EQ(InOutRes, 0) << input;
    EXPECT_EQ(Unread(), "") << input;
    EXPECT_EQ(device.Flushes(), 1) << input;
  }
  Open("abc");
  // The flush function is optional: with a null pointer the end of input is still reached and the
  // text consumed.
  t_.FlushFunc = nullptr;
  ReadLineEnd(t_);
  EXPECT_EQ(Unread(), "");
}

TEST_P(ReadChannelTest, PendingResultConsumesNothing) {
  auto& device = Open("1 2\r\n");
  InOutRes = 104;
  EXPECT_TRUE(IsPlusZero(Read()));
  ReadLineEnd(t_);
  EXPECT_EQ(InOutRes, 104);
  EXPECT_EQ(device.Refills(), 0);
  EXPECT_EQ(Unread(), "1 2\r\n");
}

TEST_P(ReadChannelTest, WrongModeSetsItsResultAndConsumesNothing) {
  struct Case {
    std::int32_t mode;
    std::uint16_t result;
  } cases[] = {{ModeOutput, 104}, {ModeClosed, 103}, {ModeInOut, 103}};
  for (const auto& c : cases) {
    auto& device = Open("1\r\n");
    // Replaces the input mode that Bind has set; the refill count of 0 below shows that the mode
    // is checked before the device is asked for bytes.
    t_.Mode = c.mode;
    EXPECT_TRUE(IsPlusZero(Read()));
    EXPECT_EQ(InOutRes, c.result) << c.mode;
    InOutRes = 0;
    ReadLineEnd(t_);
    EXPECT_EQ(InOutRes, c.result) << c.mode;
    InOutRes = 0;
    EXPECT_EQ(device.Refills(), 0);
  }
}

TEST_P(ReadChannelTest, ReadEndOnlyCallsTheFlushFunction) {
  auto& device = Open("1 2\r\n");
  EXPECT_EQ(Read(), 1);
  // A result left by an earlier failure neither stops the flush nor is changed by it, unlike the
  // reads, which do nothing while one is pending.
  InOutRes = 106;
  ReadEnd(t_);
  EXPECT_EQ(device.Flushes(), 1);
  EXPECT_EQ(InOutRes, 106);
  EXPECT_EQ(Unread(), " 2\r\n");
  t_.FlushFunc = nullptr;
  ReadEnd(t_);
  EXPECT_EQ(Unread(), " 2\r\n");
}

// The refill hands out one line per call, as the console's line reader does.
TEST(ReadLineDeviceTest, TheSolversReadsWaitOnlyForTheLinesTheyNeed) {
  InOutRes = 0;
  TextRec t{};
  // The chunk sizes are the lengths of the two lines with their CR LF, 8 and 11 bytes, so each
  // refill delivers exactly one line.
  ChunkDevice device("1 -3 2\r\nnext line\r\n", {8, 11});
  device.Bind(t);
  Extended a = 0, b = 0, c = 0;
  ReadReal(t, a);
  ReadReal(t, b);
  ReadReal(t, c);
  ReadEnd(t);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(c, 2);
  // The third read stopped before the CR LF, which is already in the buffer, so this call needs no
  // refill; only the next one asks for the second line.
  ReadLineEnd(t);
  EXPECT_EQ(device.Refills(), 1);
  ReadLineEnd(t);
  EXPECT_EQ(device.Refills(), 2);
  EXPECT_EQ(device.Unread(t), "");
  EXPECT_EQ(InOutRes, 0);
}

TEST(ReadLineDeviceTest, CrAtTheEndOfABufferTakesTheLfThatBeginsTheNext) {
  InOutRes = 0;
  TextRec t{};
  // The chunks are "ab\r" and "\nxy". Were the line ended at the CR without a look at the next
  // buffer, the LF would stay behind as an empty line.
  ChunkDevice device("ab\r\nxy", {3, 3});
  device.Bind(t);
  ReadLineEnd(t);
  EXPECT_EQ(device.Refills(), 2);
  EXPECT_EQ(device.Unread(t), "xy");
}

}  // namespace
