// The kitty keyboard protocol on a pseudo-terminal whose other side the test plays: the
// query, the push once the flags answer comes, the key events, the pop with the reading
// away of late releases, and the terminals that do not offer it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <cstdlib>
#include <thread>

#include "console/platform/posix/exit_restore.h"
#include "console/platform/posix/terminal_keyboard.h"
#include "console/platform/posix/terminal_modes.h"
#include "pty_terminal.h"

namespace {
const std::string KeypadApplication = "\x1b=", KeypadNormal = "\x1b>";
const std::string Query = "\x1b[?u\x1b[c", Push = "\x1b[>31u", Pop = "\x1b[<u\x1b[c";
const std::string FlagsAnswer = "\x1b[?0u", DeviceAttributes = "\x1b[?62;c";

bool SameModes(int fd, const termios& before) {
  termios after{};
  return tcgetattr(fd, &after) == 0 && SameTermios(after, before);
}

bool InputLeft(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

struct Expected {
  bool Down;
  std::uint16_t VirtualKey, ScanCode;
  unsigned char Char;
  std::uint32_t State;
};

void ExpectKeys(TerminalKeyboard& keyboard, std::initializer_list<Expected> keys) {
  for (const Expected& e : keys) {
    const KeyEventRecord k = NextKey(keyboard);
    EXPECT_EQ(k.KeyDown, e.Down);
    EXPECT_EQ(k.VirtualKeyCode, e.VirtualKey);
    EXPECT_EQ(k.VirtualScanCode, e.ScanCode);
    EXPECT_EQ(k.AsciiChar, e.Char);
    EXPECT_EQ(k.ControlKeyState, e.State);
  }
}

// The modes entered and the protocol asked for on a raw pseudo-terminal.
class KeyboardProtocol : public ::testing::Test {
 protected:
  KeyboardProtocol() {
    EnterRaw(pty.Slave());
    tcgetattr(pty.Slave(), &before);
    modes.Enter(keyboard.ProtocolQuestion());
  }

  Pty pty;
  termios before{};
  TerminalModes modes{pty.Slave()};
  TerminalKeyboard keyboard{pty.Slave(), &modes};
};

TEST_F(KeyboardProtocol, PushedOnTheFlagsAnswerPoppedOnRestoreWithLateReleasesReadAway) {
  EXPECT_EQ(pty.ShownThrough(Query), KeypadApplication + Query);

  // A key typed before the answers, then the answers, then whole events.
  pty.Type("y" + FlagsAnswer + DeviceAttributes);
  ExpectKeys(keyboard, {{true, 'Y', 21, 'y', 0}});
  EXPECT_EQ(pty.ShownThrough(Push), Push);
  pty.Type("\x1b[57443;129u\x1b[57405;131u\x1b[57405;131:3u\x1b[57443;131:3u\x1b[27u\x1b[57418u");
  ExpectKeys(keyboard, {{true, 0x12, 56, 0, LeftAltPressed | NumLockOn},
                        {true, 0x66, 77, '6', LeftAltPressed | NumLockOn},
                        {false, 0x66, 77, '6', LeftAltPressed | NumLockOn},
                        {false, 0x12, 56, 0, NumLockOn},
                        {true, 0x1B, 1, 27, 0},
                        {true, 0x27, 77, 0, 0}});

  // The terminal answers the pop's request after a release that came too late.
  std::thread terminal([&] {
    EXPECT_EQ(pty.ShownThrough(Pop), Pop);
    pty.Type("\x1b[13;1:3u" + DeviceAttributes);
  });
  modes.Restore();
  terminal.join();
  EXPECT_FALSE(InputLeft(pty.Slave()));
  EXPECT_EQ(pty.ShownThrough(KeypadNormal), KeypadNormal);
  EXPECT_TRUE(SameModes(pty.Slave(), before));
}

TEST_F(KeyboardProtocol, TakingTheModesAgainPushesAgain) {
  pty.Type(FlagsAnswer + DeviceAttributes + "\x1b[97u");
  ExpectKeys(keyboard, {{true, 'A', 30, 'a', 0}});
  EXPECT_EQ(pty.ShownThrough(Push), KeypadApplication + Query + Push);
  std::thread terminal([&] {
    EXPECT_EQ(pty.ShownThrough(Pop), Pop);
    pty.Type(DeviceAttributes);
  });
  modes.Restore();
  terminal.join();
  EXPECT_EQ(pty.ShownThrough(KeypadNormal), KeypadNormal);
  modes.Enter();
  EXPECT_EQ(pty.ShownThrough(Push), KeypadApplication + Push);
  pty.Type("\x1b[98u");
  ExpectKeys(keyboard, {{true, 'B', 48, 'b', 0}});
}

// Continued after a stop that it could not catch (SIGSTOP), the modes are taken again with
// no Restore before: the flags pushed stay the only ones, so that one pop takes them off.
TEST_F(KeyboardProtocol, TakenAgainWithoutARestoreItPushesNoMore) {
  pty.Type(FlagsAnswer + DeviceAttributes + "\x1b[97u");
  ExpectKeys(keyboard, {{true, 'A', 30, 'a', 0}});
  EXPECT_EQ(pty.ShownThrough(Push), KeypadApplication + Query + Push);
  modes.Enter();
  std::thread terminal([&] {
    EXPECT_EQ(pty.ShownThrough(Pop), KeypadApplication + Pop);
    pty.Type(DeviceAttributes);
  });
  modes.Restore();
  terminal.join();
  EXPECT_EQ(pty.ShownThrough(KeypadNormal), KeypadNormal);
  EXPECT_TRUE(SameModes(pty.Slave(), before));
}

// A device attributes answer that nobody here asked for (one a program before asked for
// and never read) does not count against the pop's: the way out still reads that away.
TEST_F(KeyboardProtocol, AnAnswerNotAskedForLeavesThePopsAnswerDue) {
  pty.Type(FlagsAnswer + DeviceAttributes + DeviceAttributes + "\x1b[97u");
  ExpectKeys(keyboard, {{true, 'A', 30, 'a', 0}});
  EXPECT_EQ(pty.ShownThrough(Push), KeypadApplication + Query + Push);
  std::thread terminal([&] {
    EXPECT_EQ(pty.ShownThrough(Pop), Pop);
    pty.Type("\x1b[97;1:3u" + DeviceAttributes);
  });
  modes.Restore();
  terminal.join();
  EXPECT_FALSE(InputLeft(pty.Slave()));
  EXPECT_EQ(pty.ShownThrough(KeypadNormal), KeypadNormal);
}

// Only the device attributes answer counts on the way out: another answer that comes first
// (the flags, a mode's report) is read away, and the wait goes on for the one due.
TEST_F(KeyboardProtocol, TheWayOutWaitsForTheDeviceAttributesThemselves) {
  pty.Type(FlagsAnswer + DeviceAttributes + "\x1b[97u");
  ExpectKeys(keyboard, {{true, 'A', 30, 'a', 0}});
  std::thread terminal([&] {
    EXPECT_EQ(pty.ShownThrough(Pop), KeypadApplication + Query + Push + Pop);
    pty.Type("\x1b[?31u\x1b[?2026;2$y");
    while (InputLeft(pty.Slave())) usleep(1000);  // read away, the wait goes on
    pty.Type(DeviceAttributes);
  });
  modes.Restore();
  terminal.join();
  EXPECT_FALSE(InputLeft(pty.Slave()));
}

// Stopped before the keyboard took the answer, the way out read it away; continued and
// ended, the program waits for no answer again, and what is typed meanwhile is the shell's.
TEST_F(KeyboardProtocol, AnAnswerReadAwayIsNotAwaitedAgain) {
  EXPECT_EQ(pty.ShownThrough(Query), KeypadApplication + Query);
  pty.Type(DeviceAttributes);
  modes.Restore();
  EXPECT_EQ(pty.ShownThrough(KeypadNormal), KeypadNormal);
  EXPECT_FALSE(InputLeft(pty.Slave()));
  modes.Enter();
  EXPECT_EQ(pty.ShownThrough(KeypadApplication), KeypadApplication);
  pty.Type("x");
  modes.Restore();
  EXPECT_EQ(pty.ShownThrough(KeypadNormal), KeypadNormal);
  EXPECT_TRUE(InputLeft(pty.Slave()));
}

TEST_F(KeyboardProtocol, DeviceAttributesAloneKeepTodaysKeys) {
  pty.Type(DeviceAttributes + "y\x1b[D");
  ExpectKeys(keyboard, {{true, 'Y', 21, 'y', 0}, {true, 0x25, 75, 0, EnhancedKey}});
  EXPECT_EQ(pty.ShownThrough(Query), KeypadApplication + Query);
  modes.Restore();
  // Neither pop nor wait: the answer has come.
  EXPECT_EQ(pty.Shown(), KeypadNormal);
}

TEST_F(KeyboardProtocol, ALateAnswerSwitchesItOnThen) {
  EXPECT_EQ(pty.ShownThrough(Query), KeypadApplication + Query);
  pty.Type("y");
  ExpectKeys(keyboard, {{true, 'Y', 21, 'y', 0}});
  pty.Type(FlagsAnswer + "\x1b[27u");
  ExpectKeys(keyboard, {{true, 0x1B, 1, 27, 0}});
  EXPECT_EQ(pty.ShownThrough(Push), Push);
  // Two answers are due now: the query's and the pop's.
  std::thread terminal([&] {
    EXPECT_EQ(pty.ShownThrough(Pop), Pop);
    pty.Type(DeviceAttributes + "\x1b[27;1:3u" + DeviceAttributes);
  });
  modes.Restore();
  terminal.join();
  EXPECT_FALSE(InputLeft(pty.Slave()));
}

// A terminal that never answers: the way out waits for the query's answer only so long.
TEST_F(KeyboardProtocol, NoAnswerAtAllDelaysTheWayOutOnlyBriefly) {
  EXPECT_EQ(pty.ShownThrough(Query), KeypadApplication + Query);
  modes.Restore();
  EXPECT_EQ(pty.ShownThrough(KeypadNormal), KeypadNormal);
}

// A terminal that could not be asked (opened for reading only, so that the question cannot
// be written) owes no answer: the way out reads nothing of what it sends, which stays for
// whoever reads it next.
TEST(KeyboardProtocolUnasked, TheWayOutReadsNothing) {
  Pty pty;
  EnterRaw(pty.Slave());
  const int fd = open(ttyname(pty.Slave()), O_RDONLY | O_NOCTTY);
  ASSERT_GE(fd, 0);
  TerminalModes modes(fd);
  TerminalKeyboard keyboard(fd, &modes);
  modes.Enter(keyboard.ProtocolQuestion());
  pty.Type("z");
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  modes.Restore();
  EXPECT_TRUE(InputLeft(fd));
  EXPECT_EQ(pty.Shown(), "");
  close(fd);
}

// Ctrl-C and Ctrl-\ come as key events: the program ends by their signal, with the
// protocol popped and the modes back.
class ProtocolInterrupt : public ::testing::TestWithParam<int> {};

void ReadKeysUntilTheEnd(int fd) {
  auto* modes = new TerminalModes(fd);
  RestoreModesOnExit(*modes);
  TerminalKeyboard keyboard(fd, modes);
  modes->Enter(keyboard.ProtocolQuestion());
  for (int polls = 0; polls < 1000; ++polls) {
    keyboard.GetNumberOfInputEvents();
    keyboard.Pause();
  }
  std::exit(0);
}

TEST_P(ProtocolInterrupt, EndsTheProgramByItsSignalAfterThePop) {
  const int signal = GetParam();
  Pty pty;
  EnterRaw(pty.Slave());
  termios before{};
  ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
  const std::string key = signal == SIGINT ? "\x1b[99;5u" : "\x1b[92;5u";
  // The program in a child; the test answers as the terminal, whose raw modes raise
  // no signal of their own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) ReadKeysUntilTheEnd(pty.Slave());
  std::string shown = pty.ShownThrough(Query);
  pty.Type(FlagsAnswer + DeviceAttributes);
  shown += pty.ShownThrough(Push);
  pty.Type(key);
  shown += pty.ShownThrough(Pop);
  pty.Type("\x1b[99;5:3u" + DeviceAttributes);
  shown += pty.ShownThrough(KeypadNormal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signal);
  EXPECT_TRUE(SameModes(pty.Slave(), before));
  EXPECT_EQ(shown, KeypadApplication + Query + Push + Pop + KeypadNormal);
  EXPECT_FALSE(InputLeft(pty.Slave()));
}

INSTANTIATE_TEST_SUITE_P(CtrlCAndCtrlBackslash, ProtocolInterrupt,
                         ::testing::Values(SIGINT, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& way) {
  return std::string(sigabbrev_np(way.param));
});
}  // namespace
