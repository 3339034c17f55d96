// Writes on the way out to a terminal that takes nothing: each gives up at the deadline with
// what went out, and the description the terminal shares with the shell keeps its flags.
// The way out is the process's own and has no end but the process's: each case runs in a
// child.
#include "console/platform/posix/way_out.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace {
// More than any terminal or socket buffer holds.
const std::vector<char> Drawing(1 << 22, 'x');

// In the child: the way out begun, one write to fd, then the exit code 0 when it took less
// than it was given, ended with the error expected, and left fd's flags as they were.
void WriteOnTheWayOutAndEnd(int fd, int expectedError) {
  const int flags = fcntl(fd, F_GETFL);
  BeginWayOut(50);
  const Transfer t = WriteTerminal(fd, Drawing.data(), Drawing.size());
  std::string wrong;
  if (t.Done >= Drawing.size()) wrong += "everything was written; ";
  if (t.Error != expectedError) wrong += "error " + std::to_string(t.Error) + "; ";
  if (fcntl(fd, F_GETFL) != flags) wrong += "the flags changed; ";
  std::fputs(wrong.c_str(), stderr);
  std::exit(wrong.empty() ? 0 : 1);
}

// The descriptor a case writes to, and every descriptor it opened, to close at its end.
struct Opened {
  int Fd;
  std::vector<int> Own;
};

struct Terminal {
  const char* Name;
  int ExpectedError;
  // Opens a descriptor that takes nothing more.
  std::function<Opened(const Pty&)> Open;
};

const Terminal
    Terminals[] =
        {
            // Output stopped, as after XOFF: opened again, on a description of its own.
            {"a terminal that stopped reading", EAGAIN,
             [](const Pty& pty) {
  tcflow(pty.Slave(), TCOOFF);
  return Opened{pty.Slave(), {}};
             }},
            // A socket cannot be opened again: its shared description does not wait for the time
            // of the write alone.
            {"a full socket", EAGAIN,
             [](const Pty&) {
  int pair[2] = {-1, -1};
  socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
  return Opened{pair[0], {pair[0], pair[1]}};
             }},
    // Opened for reading only, a terminal is not written through a description opened anew.
    {"a terminal opened for reading", EBADF,
     [](const Pty& pty) {
  const int fd = open(ttyname(pty.Slave()), O_RDONLY | O_NOCTTY);
  return Opened{fd, {fd}};
     }},
    };

TEST(WayOutDeathTest, AWriteToATerminalThatTakesNothingGivesUpAtTheDeadline) {
  for (const Terminal& terminal : Terminals) {
    SCOPED_TRACE(terminal.Name);
    Pty pty;
    const Opened opened = terminal.Open(pty);
    ASSERT_GE(opened.Fd, 0);
    EXPECT_EXIT(WriteOnTheWayOutAndEnd(opened.Fd, terminal.ExpectedError),
                ::testing::ExitedWithCode(0), "");
    for (const int fd : opened.Own) close(fd);
  }
}
}  // namespace
