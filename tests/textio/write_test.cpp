// The write items on a test channel whose drain appends the buffer to a string.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "textio/str_real.h"
#include "textio/write.h"

namespace {

std::string Drained;
int Drains = 0;
int Flushes = 0;
std::uint16_t DrainResult = 0;  // the I/O result the drain reports, as a failing device would

void DrainToString(TextRec& t) {
  Drained.append(reinterpret_cast<const char*>(t.BufPtr), static_cast<std::size_t>(t.BufPos));
  t.BufPos = 0;
  ++Drains;
  if (DrainResult != 0) InOutRes = DrainResult;
}

void CountFlush(TextRec&) { ++Flushes; }

class WriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InOutRes = 0;
    Drained.clear();
    Drains = Flushes = 0;
    DrainResult = 0;
    Assign(t_, ShortString());
    t_.Mode = ModeOutput;
    t_.InOutFunc = DrainToString;
  }
  void TearDown() override { InOutRes = 0; }

  std::string Waiting() const {
    return {reinterpret_cast<const char*>(t_.Buffer), static_cast<std::size_t>(t_.BufPos)};
  }
  // Everything written so far: drained bytes, then the bytes still waiting.
  std::string All() const { return Drained + Waiting(); }

  TextRec t_{};
};

TEST_F(WriteTest, WriteStringRightJustifiesInTheWidth) {
  const struct {
    std::int32_t width;
    const char* text;
    const char* written;
  } rows[] = {
      {0, "ab", "ab"},  {5, "ab", "   ab"},    {1, "abc", "abc"}, {3, "abc", "abc"},
      {-4, "ab", "ab"}, {NoWidth, "ab", "ab"}, {2, "", "  "},
  };
  for (const auto& row : rows) {
    SetUp();
    WriteString(row.width, t_, ShortString(row.text));
    EXPECT_EQ(All(), row.written) << "width " << row.width << ", text \"" << row.text << "\"";
    EXPECT_EQ(Drains, 0);
    EXPECT_EQ(InOutRes, 0);
  }
}

TEST_F(WriteTest, WriteUnsignedWritesItsDecimalDigits) {
  const struct {
    std::int32_t width;
    std::uint32_t value;
    const char* written;
  } rows[] = {
      {0, 207, "207"}, {0, 0, "0"}, {5, 207, "  207"}, {0, 4294967295u, "4294967295"},
      {1, 10, "10"},
  };
  for (const auto& row : rows) {
    SetUp();
    WriteUnsigned(row.width, t_, row.value);
    EXPECT_EQ(All(), row.written) << row.value;
  }
}

TEST_F(WriteTest, WriteRealWritesTheConversionInTheWidth) {
  WriteReal(RealDouble, -1, NoWidth, t_, 0.5L);
  WriteReal(RealDouble, 4, 2, t_, 2.0L);
  WriteReal(RealDouble, 4, 9, t_, -2.0L);
  EXPECT_EQ(All(), " 5.00000000000000E-001"
                   "2.0000"
                   "  -2.0000");
}

// Above 255 the converted text stops at 255 characters; WriteString pads the rest, so the
// field has its whole width.
TEST_F(WriteTest, WriteRealFillsAFieldWiderThan255) {
  WriteReal(RealDouble, -1, 300, t_, 0.5L);
  EXPECT_EQ(All(), std::string(278, ' ') + " 5.00000000000000E-001");
  EXPECT_EQ(Drains, 1);
  SetUp();
  WriteReal(RealDouble, 4, 1000, t_, -std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(All(), std::string(996, ' ') + "-Inf");
}

TEST_F(WriteTest, NothingChangesWhileAnIoResultIsPending) {
  WriteString(0, t_, ShortString("ab"));
  t_.FlushFunc = CountFlush;
  InOutRes = 101;
  WriteString(5, t_, ShortString("cd"));
  WriteReal(RealDouble, -1, NoWidth, t_, 1.0L);
  WriteUnsigned(0, t_, 7);
  WriteLineEnd(t_);
  EXPECT_EQ(InOutRes, 101);
  EXPECT_EQ(All(), "ab");
  EXPECT_EQ(Drains, 0);
  EXPECT_EQ(Flushes, 0);
}

TEST_F(WriteTest, AChannelNotOpenForWritingTakesNothing) {
  const struct {
    std::int32_t mode;
    std::uint16_t result;
  } rows[] = {{ModeInput, 105}, {ModeClosed, 103}, {ModeInOut, 103}, {0, 103}, {12345, 103}};
  using Item = void (*)(TextRec&);
  const Item items[] = {
      [](TextRec& t) { WriteString(3, t, ShortString("x")); },
      [](TextRec& t) { WriteReal(RealDouble, 4, 2, t, 2.0L); },
      [](TextRec& t) { WriteUnsigned(0, t, 207); },
      [](TextRec& t) { WriteLineEnd(t); },
  };
  for (const auto& row : rows) {
    for (const Item item : items) {
      SetUp();
      t_.FlushFunc = CountFlush;
      t_.BufPos = 3;
      t_.Mode = row.mode;
      item(t_);
      EXPECT_EQ(InOutRes, row.result) << "mode " << row.mode;
      EXPECT_EQ(t_.BufPos, 3);
      EXPECT_EQ(Drains + Flushes, 0);
    }
  }
}

// A write longer than the room left drains the buffer each time it is full and leaves the
// rest waiting; a buffer filled exactly is left full.
TEST_F(WriteTest, ALongWriteDrainsAsOftenAsNeeded) {
  const struct {
    std::int32_t waiting;  // bytes in the buffer before the write
    std::int32_t count;
    int drains;
    std::int32_t left;
  } rows[] = {
      {0, 255, 0, 255}, {0, 256, 0, 256}, {0, 257, 1, 1}, {10, 246, 0, 256},
      {10, 247, 1, 1},  {10, 600, 2, 98}, {256, 1, 1, 1}, {100, 1000, 4, 76},
  };
  for (const auto& row : rows) {
    for (const bool blanks : {false, true}) {
      SetUp();
      const std::string before(static_cast<std::size_t>(row.waiting), '<');
      WriteBuffer(t_, reinterpret_cast<const unsigned char*>(before.data()), row.waiting);
      std::string text;
      for (std::int32_t i = 0; i < row.count; ++i)
        text += static_cast<char>(blanks ? ' ' : 'a' + i % 26);
      if (blanks) {
        WriteBlanks(t_, row.count);
      } else {
        WriteBuffer(t_, reinterpret_cast<const unsigned char*>(text.data()), row.count);
      }
      SCOPED_TRACE(testing::Message()
                   << row.waiting << " waiting, " << row.count << (blanks ? " blanks" : " bytes"));
      EXPECT_EQ(Drains, row.drains);
      EXPECT_EQ(t_.BufPos, row.left);
      EXPECT_EQ(Drained.size(), static_cast<std::size_t>(256 * row.drains));
      EXPECT_EQ(All(), before + text);
    }
  }
}

// A failing drain reports through InOutRes; the write goes on to its end all the same.
TEST_F(WriteTest, AWriteThatHasBegunGoesOnAfterAFailingDrain) {
  DrainResult = 101;
  WriteString(600, t_, ShortString("end"));
  EXPECT_EQ(InOutRes, 101);
  EXPECT_EQ(Drains, 2);
  EXPECT_EQ(All(), std::string(597, ' ') + "end");
}

TEST_F(WriteTest, WriteLineEndPutsCrLfAndFlushesOnce) {
  t_.FlushFunc = CountFlush;
  WriteString(0, t_, ShortString("x=2"));
  WriteLineEnd(t_);
  EXPECT_EQ(Waiting(), "x=2\r\n");
  EXPECT_EQ(Flushes, 1);
  EXPECT_EQ(Drains, 0);
}

TEST_F(WriteTest, WriteLineEndWithoutAFlushFunctionOnlyBuffers) {
  WriteLineEnd(t_);
  EXPECT_EQ(Waiting(), "\r\n");
  EXPECT_EQ(Drains, 0);
}

// The flush that follows a line end sees the whole line, the line end included.
TEST_F(WriteTest, TheFlushAfterALineEndSeesTheWholeLine) {
  t_.FlushFunc = DrainToString;
  WriteString(0, t_, ShortString("line"));
  EXPECT_EQ(Drains, 0);
  WriteLineEnd(t_);
  EXPECT_EQ(Drained, "line\r\n");
  EXPECT_EQ(t_.BufPos, 0);
}

}  // namespace
