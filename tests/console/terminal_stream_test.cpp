// The stream backend (standard output not a terminal) on a pipe, driven by the console
// writer: the text in drawing order, code page 866 as UTF-8, the writer's control bytes
// as they are, and nothing for clearing, cursor moves, attributes or scrolling; the text held
// until the batch is full or flushed.
#include "console/platform/stream_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/window.h"
#include "tests/console/screen_pipe.h"

namespace {
class StreamScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pipe_.Open();
    screen_ = std::make_unique<StreamScreen>(ScreenPipe::Sink);
    pipe_.Install(*screen_);
  }
  void TearDown() override { pipe_.Close(); }

  std::string Written() { return pipe_.Written(); }
  // What the screen has written once it has written out all it holds.
  std::string Flushed() {
    screen_->Flush();
    return pipe_.Written();
  }
  void Draw(const std::string& bytes) { DrawThroughWriter(bytes); }

  StreamScreen& Screen() { return *screen_; }

 private:
  ScreenPipe pipe_;
  std::unique_ptr<StreamScreen> screen_;
};

TEST_F(StreamScreenTest, AWindowWithRoomForTheWriter) {
  EXPECT_EQ(WindMinX, 1u);
  EXPECT_EQ(WindMinY, 1u);
  EXPECT_EQ(WindMaxX, 80u);
  EXPECT_EQ(WindMaxY, 25u);
  EXPECT_EQ(TextAttr, 7);
}

TEST_F(StreamScreenTest, LinesInUtf8WithTheirLineEnds) {
  ClrScr();
  Draw("\x82\xa2\xa5\xa4\xa8\xe2\xa5 A,B \xa8 \x91\r\n");
  Draw("x1=2.0000\r\n");
  EXPECT_EQ(Flushed(), "Введите A,B и С\r\nx1=2.0000\r\n");
}

TEST_F(StreamScreenTest, ControlBytesPassAsTheyAre) {
  // BEL, BS, a tab and a glyph byte: the tab and byte 1 are drawn into cells, BEL and BS
  // are the writer's own control bytes; all come out unchanged, LF alone too.
  Draw("a\x07"
       "b\x08"
       "c\t\x01\n");
  EXPECT_EQ(Flushed(), "a\x07"
                       "b\x08"
                       "c\t\x01\n");
}

TEST_F(StreamScreenTest, WrappingAndScrollingAddNothing) {
  const std::string longLine(200, 'z');
  for (int i = 0; i < 30; ++i) Draw(longLine + "\r\n");
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += longLine + "\r\n";
  EXPECT_EQ(Flushed(), expected);
}

TEST_F(StreamScreenTest, ClearingAndCursorMovesWriteNothing) {
  ClrScr();
  GotoXY(10, 5);
  Screen().FillAttribute(0x1F, 10, 0, 0);
  Screen().WriteAttribute(0x1F, 0, 0);
  EXPECT_EQ(Flushed(), "");
}

TEST_F(StreamScreenTest, TextIsHeldUntilFlushed) {
  const unsigned char text[] = "held";
  Screen().WriteCharacters(text, 4, 0, 0);
  Screen().SetCursorPosition(4, 0);
  Draw("line\r\n");
  EXPECT_EQ(Written(), "");
  Screen().Flush();
  EXPECT_EQ(Written(), "heldline\r\n");
  Screen().WriteCharacters(text, 2, 4, 0);
  Screen().Finish();
  EXPECT_EQ(Written(), "he");
}

TEST_F(StreamScreenTest, AFullBatchIsWrittenWithoutAFlush) {
  const std::string line(78, 'q');
  std::string drawn, first;
  while (first.empty() && drawn.size() < 10000) {
    Draw(line + "\r\n");
    drawn += line + "\r\n";
    first = Written();
  }
  EXPECT_GE(first.size(), 4000u);
  EXPECT_EQ(first, drawn.substr(0, first.size()));
}
}  // namespace
