// The console device on a channel: AssignCrt, the device functions CrtOpen installs for
// output and input, and the console start-up's binding of Output and Input.
#include <gtest/gtest.h>

#include "console/console_startup.h"
#include "console/crt_device.h"
#include "console/line_reader.h"
#include "console/writer.h"
#include "memory_console.h"
#include "textio/filedevice.h"

namespace {

using CrtDeviceTest = MemoryConsoleTest;

// Output has one function for both a full buffer and a flush, so waiting bytes reach the screen
// the same way in either case.
void ExpectOnTheWriter(const TextRec& t) {
  EXPECT_EQ(t.Mode, ModeOutput);
  EXPECT_EQ(t.OpenFunc, &CrtOpen);
  EXPECT_EQ(t.InOutFunc, &CrtWrite);
  EXPECT_EQ(t.FlushFunc, &CrtWrite);
  EXPECT_EQ(t.CloseFunc, &CrtClose);
}

void ExpectOnTheLineReader(const TextRec& t) {
  EXPECT_EQ(t.Mode, ModeInput);
  EXPECT_EQ(t.OpenFunc, &CrtOpen);
  EXPECT_EQ(t.InOutFunc, &CrtRead);
  EXPECT_EQ(t.FlushFunc, &CrtReturn);
  EXPECT_EQ(t.CloseFunc, &CrtClose);
}

TEST_F(CrtDeviceTest, AssignCrtGivesAClosedChannelWithCrtOpen) {
  TextRec t;
  Assign(t, ShortString("x"));
  // Set after Assign, so the zero checked below can only come from AssignCrt.
  t.BufPos = 5;
  AssignCrt(t);
  EXPECT_EQ(t.Mode, ModeClosed);
  EXPECT_EQ(t.OpenFunc, &CrtOpen);
  EXPECT_EQ(t.InOutFunc, nullptr);
  EXPECT_EQ(t.BufPos, 0);
  EXPECT_STREQ(t.Name, "");
}

TEST_F(CrtDeviceTest, RewriteBindsTheWriterAndResetTheLineReader) {
  Open(10, 3);
  TextRec out, in;
  AssignCrt(out);
  Rewrite(out);
  ExpectOnTheWriter(out);
  AssignCrt(in);
  Reset(in);
  ExpectOnTheLineReader(in);
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(CrtDeviceTest, CrtOpenTakesAnyModeButOutputAsInput) {
  TextRec t;
  AssignCrt(t);
  // The mode is set by hand and CrtOpen called directly, without Reset or Rewrite, to show that
  // CrtOpen itself turns ModeInOut into ModeInput.
  t.Mode = ModeInOut;
  CrtOpen(t);
  ExpectOnTheLineReader(t);
  CrtClose(t);
  EXPECT_EQ(t.Mode, ModeClosed);
}

TEST_F(CrtDeviceTest, CloseDrainsTheWaitingBytesOntoTheScreen) {
  Open(10, 3);
  TextRec t;
  AssignCrt(t);
  Rewrite(t);
  // The two bytes go straight into the buffer and nothing flushes them before Close, so the "hi"
  // in the row must come from closing. The other eight cells of the ten stay blank.
  t.BufPtr[t.BufPos++] = 'h';
  t.BufPtr[t.BufPos++] = 'i';
  Close(t);
  EXPECT_EQ(t.Mode, ModeClosed);
  EXPECT_EQ(Display().Row(0), "hi        ");
}

class ConsoleStartupTest : public MemoryConsoleTest {
 protected:
  // The channels as the core start-up leaves them on the file device.
  void SetUp() override {
    // The handles need their values before OpenStdIO takes them; the tests later compare each
    // channel's Handle with them.
    StdInputHandle = 0;
    StdOutputHandle = 1;
    StdErrorHandle = 2;
    OpenStdIO(Input(), ModeInput, StdInputHandle);
    OpenStdIO(Output(), ModeOutput, StdOutputHandle);
  }
  // The hook is a global that start-up sets when there is no keyboard; left in place, it would
  // carry over into later tests.
  void TearDown() override { BeforeInputWait = nullptr; }
};

TEST_F(ConsoleStartupTest, BindsOutputAndInputToTheConsoleWhenThereIsAKeyboard) {
  Open(20, 4, CellRect{1, 1, 10, 2}, ' ', 0x1E);
  // Both start with values other than their defaults, so the checks below prove that start-up
  // resets them.
  DoingNumChars = true;
  DoingNumCode = 7;
  ConsoleStartup();
  EXPECT_EQ(InOutRes, 0);
  ExpectOnTheWriter(Output());
  EXPECT_EQ(Output().Handle, StdOutputHandle);
  ExpectOnTheLineReader(Input());
  EXPECT_EQ(Input().Handle, StdInputHandle);
  // The line reader writes the screen out itself before it waits for keys.
  EXPECT_EQ(BeforeInputWait, nullptr);
  EXPECT_FALSE(DoingNumChars);
  EXPECT_EQ(DoingNumCode, 0);
  // The window given to Open counts cells from 0, these variables from 1: left column 1 becomes 2,
  // and bottom row 2 becomes 3.
  EXPECT_EQ(WindMinX, 2u);
  EXPECT_EQ(WindMaxY, 3u);
  EXPECT_EQ(TextAttr, 0x1E);
}

TEST_F(ConsoleStartupTest, WithoutAKeyboardInputStaysOnTheFileDevice) {
  Open(20, 4);
  // This has to come before ConsoleStartup, which chooses the device for Input by whether there is
  // a keyboard.
  Keys().SetHasKeyboard(false);
  ConsoleStartup();
  ExpectOnTheWriter(Output());
  EXPECT_EQ(Input().Mode, ModeInput);
  EXPECT_EQ(Input().InOutFunc, &FileReadFunc);
  EXPECT_EQ(Input().FlushFunc, nullptr);
  EXPECT_EQ(Input().Handle, StdInputHandle);
  // What the screen holds goes out before a read of the file device waits.
  EXPECT_NE(BeforeInputWait, nullptr);
}

TEST_F(ConsoleStartupTest, AfterStartUpOutputDrawsAndInputReadsLines) {
  Open(10, 3);
  ConsoleStartup();
  ClrScr();
  for (char c : std::string_view("ok\r\n"))
    Output().BufPtr[Output().BufPos++] = static_cast<unsigned char>(c);
  // Called through the channel's own pointer, so the test covers the function that start-up
  // installed. The CR and LF leave the cursor at the start of the second row, where the typed line
  // will appear.
  Output().FlushFunc(Output());
  // The keys are queued before the read, which takes them up to Enter. The single CR typed ends
  // the line in the buffer as CR LF, four bytes in all.
  Keys().Type("42\r");
  Input().InOutFunc(Input());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Input().BufPtr),
                        static_cast<std::size_t>(Input().BufEnd)),
            "42\r\n");
  EXPECT_EQ(Display().Rows(), (Screen{"ok        ", "42        ", "          "}));
}

}  // namespace
