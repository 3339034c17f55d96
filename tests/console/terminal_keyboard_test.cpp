// The terminal keyboard and the terminal's modes on a pseudo-terminal: keys read and
// decoded, the lone Esc after the wait, the cursor position request, the end of input,
// raw mode and the application keypad, and their restoring on exit and on a signal.
#include "console/platform/posix/terminal_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/platform/posix/exit_restore.h"
#include "console/platform/posix/posix_io.h"
#include "console/platform/posix/terminal_modes.h"
#include "pty_terminal.h"
#include "runtime/exception_handlers.h"

namespace {
TEST(TerminalKeyboard, TypedBytesArriveAsKeys) {
  Pty pty;
  EnterRaw(pty.Slave());
  TerminalKeyboard keyboard(pty.Slave());
  EXPECT_TRUE(keyboard.HasKeyboard());
  EXPECT_EQ(keyboard.GetNumberOfInputEvents(), 0u);
  pty.Type("a\x1b[D\xd0\xaf\r");
  EXPECT_EQ(NextKey(keyboard).AsciiChar, 'a');
  const KeyEventRecord left = NextKey(keyboard);
  EXPECT_EQ(left.VirtualScanCode, 75);
  EXPECT_EQ(left.ControlKeyState, EnhancedKey);
  EXPECT_EQ(NextKey(keyboard).AsciiChar, 0x9F);  // Я
  EXPECT_EQ(NextKey(keyboard).VirtualScanCode, 28);
  InputRecord record;
  EXPECT_FALSE(keyboard.ReadInput(record));
}

TEST(TerminalKeyboard, LoneEscIsEscOnceTheWaitRunsOut) {
  Pty pty;
  EnterRaw(pty.Slave());
  TerminalKeyboard keyboard(pty.Slave());
  pty.Type("\x1b");
  const KeyEventRecord esc = NextKey(keyboard);
  EXPECT_EQ(esc.AsciiChar, 27);
  EXPECT_EQ(esc.VirtualScanCode, 1);
  EXPECT_EQ(esc.ControlKeyState, 0u);
}

// Bytes the terminal's input holds for the keyboard to read.
int Unread(int fd) {
  int n = 0;
  ioctl(fd, FIONREAD, &n);
  return n;
}

// A paste is read only when no key waits, so that it waits in the terminal; every key of it
// comes all the same, an escape sequence whose rest waited there too whole.
TEST(TerminalKeyboard, APasteWaitsInTheTerminalWhileKeysWait) {
  Pty pty;
  EnterRaw(pty.Slave());
  TerminalKeyboard keyboard(pty.Slave());
  // Two reads' worth and one byte less, the last of them an ESC whose rest stays unread.
  const std::size_t letters = 2 * TerminalKeyboard::ReadBytes - 1;
  const std::string paste = std::string(letters, 'a') + "\x1b[D" + std::string(1000, 'b');
  pty.Type(paste);
  for (int ms = 0; Unread(pty.Slave()) < static_cast<int>(paste.size()) && ms < 5000; ++ms)
    usleep(1000);
  ASSERT_EQ(Unread(pty.Slave()), static_cast<int>(paste.size()));
  std::size_t most = 0, taken = 0;
  std::string chars;
  bool left = false;
  for (InputRecord record; taken < letters + 1 + 1000; ++taken) {
    most = std::max<std::size_t>(most, keyboard.GetNumberOfInputEvents());
    if (taken == TerminalKeyboard::ReadBytes) {
      // The second read has taken the ESC; the rest of its sequence waits unread for
      // longer than an escape sequence may take.
      const std::int64_t late = MonotonicMs() + InputDecoder::EscapeWaitMs + 1;
      while (MonotonicMs() < late) usleep(1000);
      ASSERT_GT(Unread(pty.Slave()), 0);
    }
    ASSERT_TRUE(keyboard.ReadInput(record));
    if (record.KeyEvent.VirtualScanCode == 75) {
      left = true;
    } else {
      chars += static_cast<char>(record.KeyEvent.AsciiChar);
    }
  }
  EXPECT_LE(most, TerminalKeyboard::ReadBytes);
  EXPECT_EQ(chars, std::string(letters, 'a') + std::string(1000, 'b'));
  EXPECT_TRUE(left);
  EXPECT_EQ(Unread(pty.Slave()), 0);
}

// The wait for a key's rest runs out only when nothing is left unread: an answer that fills
// a whole read and comes after the wait has passed is no reason to end the key before it.
TEST(TerminalKeyboard, AKeyTornByAnAnswerThatFillsARead) {
  Pty pty;
  EnterRaw(pty.Slave());
  TerminalKeyboard keyboard(pty.Slave());
  pty.Type("\x1b");
  for (int ms = 0; Unread(pty.Slave()) < 1 && ms < 5000; ++ms) usleep(1000);
  EXPECT_EQ(keyboard.GetNumberOfInputEvents(), 0u);  // the ESC read, its rest awaited
  const std::int64_t late = MonotonicMs() + InputDecoder::EscapeWaitMs + 1;
  while (MonotonicMs() < late) usleep(1000);
  // The answer fills a read to its last byte; the key's rest waits behind it.
  const std::string answer = "\x1b[?" + std::string(TerminalKeyboard::ReadBytes - 4, '1') + "c";
  pty.Type(answer + "x");
  const int all = static_cast<int>(answer.size()) + 1;
  for (int ms = 0; Unread(pty.Slave()) < all && ms < 5000; ++ms) usleep(1000);
  const KeyEventRecord key = NextKey(keyboard);
  EXPECT_EQ(key.AsciiChar, 'x');
  EXPECT_EQ(key.ControlKeyState, static_cast<std::uint32_t>(LeftAltPressed));
}

TEST(TerminalKeyboard, CursorPositionQueryKeepsKeysTypedBeforeTheAnswer) {
  Pty pty;
  EnterRaw(pty.Slave());
  TerminalKeyboard keyboard(pty.Slave());
  std::thread terminal([&] {
    EXPECT_EQ(pty.Shown(), "\x1b[6n");
    pty.Type("q\x1b[7;33R");
  });
  const std::optional<CursorReport> report = keyboard.QueryCursorPosition(pty.Slave(), 5000);
  terminal.join();
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->Column, 32);
  EXPECT_EQ(report->Row, 6);
  EXPECT_EQ(NextKey(keyboard).AsciiChar, 'q');
  EXPECT_EQ(keyboard.GetNumberOfInputEvents(), 0u);
}

TEST(TerminalKeyboard, CursorPositionQueryWithoutAnswerGivesNone) {
  Pty pty;
  EnterRaw(pty.Slave());
  TerminalKeyboard keyboard(pty.Slave());
  EXPECT_FALSE(keyboard.QueryCursorPosition(pty.Slave(), 20).has_value());
  EXPECT_EQ(pty.Shown(), "\x1b[6n");
}

// The terminal going away ends the program as a hang-up does, instead of a wait that
// would return at once for ever.
TEST(TerminalKeyboardDeathTest, EndOfTerminalInputEndsTheProgramByHangUp) {
  EXPECT_EXIT(
      {
        Pty pty;
        EnterRaw(pty.Slave());
        TerminalKeyboard keyboard(pty.Slave());
        pty.CloseMaster();
        for (int polls = 0; polls < 1000; ++polls) {
          keyboard.GetNumberOfInputEvents();
          keyboard.Pause();
        }
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGHUP), "");
}

TEST(TerminalModes, RawInputAndTheApplicationKeypadThenAllAsBefore) {
  Pty pty;
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  TerminalModes modes(pty.Slave());
  modes.Enter();
  termios raw{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u);
  EXPECT_EQ(raw.c_cc[VSUSP], _POSIX_VDISABLE);
  EXPECT_EQ(raw.c_cc[VINTR], before.c_cc[VINTR]);
  // No output post-processing: a line end reaches the terminal as the CR LF written.
  EXPECT_NE(before.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_oflag, before.c_oflag & ~static_cast<tcflag_t>(OPOST));
  EXPECT_EQ(pty.Shown(), "\x1b=");
  modes.Restore();
  termios after{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
  EXPECT_TRUE(SameTermios(after, before));
  EXPECT_EQ(pty.Shown(), "\x1b>");
  modes.Restore();  // once only
  // Taken again after a stop, and put back as they were before the first time, even if
  // the terminal's modes changed meanwhile.
  termios changed = before;
  changed.c_lflag &= ~static_cast<tcflag_t>(ECHOE);
  ASSERT_EQ(tcsetattr(pty.Slave(), TCSANOW, &changed), 0);
  modes.Enter();
  ASSERT_EQ(tcgetattr(pty.Slave(), &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(pty.Shown(), "\x1b=");
  modes.Restore();
  ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
  EXPECT_TRUE(SameTermios(after, before));
}

// Keys typed before the program takes the terminal went through the modes in force then: an
// LF that they made of Enter is Enter, and nothing typed ahead is lost. Keys typed after
// arrive as they are, so Ctrl-J stays Ctrl-J; and where the modes made no LF of a CR, an LF
// typed ahead is Ctrl-J too.
TEST(TerminalKeyboard, KeysTypedAheadKeepTheirMeaning) {
  struct Ahead {
    const char* Name;
    bool Icrnl;
    std::vector<int> Keys;  // the characters of the keys, typed ahead "1\r\n", then "\n"
  } cases[] = {
      {"CR made LF", true, {'1', 13, 13, 10}},
      {"CR left as it was", false, {'1', 13, 10, 10}},
  };
  for (const Ahead& c : cases) {
    Pty pty;
    termios cooked{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &cooked), 0);
    if (!c.Icrnl) cooked.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    cooked.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ASSERT_EQ(tcsetattr(pty.Slave(), TCSANOW, &cooked), 0);
    pty.Type("1\r\n");
    // The line discipline holds them once both line ends are there.
    for (int ms = 0; Unread(pty.Slave()) < 3 && ms < 5000; ++ms) usleep(1000);
    ASSERT_EQ(Unread(pty.Slave()), 3) << c.Name;
    TerminalModes modes(pty.Slave());
    modes.Enter();
    TerminalKeyboard keyboard(pty.Slave(), &modes);
    std::vector<int> keys(4);
    for (int i = 0; i < 3; ++i) keys[i] = NextKey(keyboard).AsciiChar;
    pty.Type("\n");
    keys[3] = NextKey(keyboard).AsciiChar;
    EXPECT_EQ(keys, c.Keys) << c.Name;
    modes.Restore();
  }
}

// Each way out, in a child process, puts the modes back; the terminal stays with the test.
class TerminalRestore : public ::testing::TestWithParam<int> {};

void EnterModesAndEnd(int fd, int signal) {
  // As the program's entry point does: the faults' own handlers.
  Install_Exception_Handlers();
  auto* modes = new TerminalModes(fd);
  RestoreModesOnExit(*modes);
  modes->Enter();
  if (signal == 0) std::exit(0);
  raise(signal);
}

TEST_P(TerminalRestore, ModesComeBackOnEveryWayOut) {
  const int signal = GetParam();
  Pty pty;
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  if (signal == 0) {
    EXPECT_EXIT(EnterModesAndEnd(pty.Slave(), 0), ::testing::ExitedWithCode(0), "");
  } else {
    EXPECT_EXIT(EnterModesAndEnd(pty.Slave(), signal), ::testing::KilledBySignal(signal), "");
  }
  termios after{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
  EXPECT_TRUE(SameTermios(after, before));
  EXPECT_EQ(pty.Shown(), "\x1b=\x1b>");
}

// The processor faults among them sent, as kill sends them; a real-time signal has no
// abbreviation of its own.
INSTANTIATE_TEST_SUITE_P(ExitAndSignals, TerminalRestore,
                         ::testing::Values(0, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGUSR1,
                                           SIGALRM, SIGTRAP, SIGSYS, SIGXCPU, SIGRTMIN, SIGSEGV,
                                           SIGBUS, SIGFPE, SIGILL),
                         [](const ::testing::TestParamInfo<int>& way) {
  if (way.param == 0) return std::string("exit");
  const char* name = sigabbrev_np(way.param);
  return name ? std::string(name) : "RT" + std::to_string(way.param);
});

// A signal ignored when the program started (under nohup, or SIGINT in a background job)
// stays ignored: it neither ends the program nor takes the terminal back; exit still does.
class IgnoredAtStart : public ::testing::TestWithParam<int> {};

void IgnoreEnterModesAndSignal(int fd, int number) {
  signal(number, SIG_IGN);
  auto* modes = new TerminalModes(fd);
  RestoreModesOnExit(*modes);
  modes->Enter();
  raise(number);
  std::exit(3);
}

TEST_P(IgnoredAtStart, TheSignalStaysIgnored) {
  Pty pty;
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  EXPECT_EXIT(IgnoreEnterModesAndSignal(pty.Slave(), GetParam()), ::testing::ExitedWithCode(3), "");
  termios after{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
  EXPECT_TRUE(SameTermios(after, before));
  EXPECT_EQ(pty.Shown(), "\x1b=\x1b>");
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredAtStart,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& way) {
  return std::string(sigabbrev_np(way.param));
});
}  // namespace
