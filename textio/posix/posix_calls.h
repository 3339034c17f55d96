// The POSIX calls through which the program reads, writes and waits on its descriptors
// and sets up its terminal, gathered in one table. Tests put their own functions into it
// to inject faults; nothing else changes it.
#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

struct PosixCalls {
  ssize_t (*Read)(int fd, void* data, std::size_t n);
  // A read that takes what is there and never waits: it fails (EAGAIN) where a read would
  // wait, and also where the descriptor cannot tell (EOPNOTSUPP).
  ssize_t (*ReadWithoutWaiting)(int fd, void* data, std::size_t n);
  ssize_t (*Write)(int fd, const void* data, std::size_t n);
  int (*Poll)(pollfd* fds, nfds_t count, int timeoutMs);
  int (*GetAttributes)(int fd, termios* modes);                  // tcgetattr
  int (*SetAttributes)(int fd, int when, const termios* modes);  // tcsetattr
  int (*GetWindowSize)(int fd, winsize* size);                   // ioctl TIOCGWINSZ
  int (*BytesWaiting)(int fd, int* count);                       // ioctl FIONREAD
};

extern PosixCalls Posix;
