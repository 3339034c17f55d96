// Reading and writing a descriptor with one policy for every fault, used by the file
// device and by the terminal alike:
// - an interrupted call (EINTR) is made again;
// - a descriptor that is not ready (EAGAIN: it is non-blocking) is waited on with poll
//   until it is, never taken for the end of input or a failed write;
// - a write that is cut short goes on with the rest;
// - a read that fails with EIO (a terminal that has hung up) is the end of input;
// - any other failure ends the transfer with its errno.
// The calls go through the Posix table and are async-signal-safe, so the signal path may
// use them too.
#pragma once

#include <cstddef>

// How a transfer ended: the bytes moved, and the errno of the failure that stopped it
// (0 when none did).
struct Transfer {
  std::size_t Done;
  int Error;
};

// One read of what is there, at most n bytes; Done 0 without an error is the end of input.
Transfer ReadSome(int fd, void* data, std::size_t n);
// All n bytes, or those that went before a failure. A write that takes nothing ends it
// short, without an error.
Transfer WriteAll(int fd, const void* data, std::size_t n);
