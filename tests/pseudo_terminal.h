// Test support: a pseudo-terminal whose master side the test plays as the terminal.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// A pseudo-terminal: the test plays the terminal on the master side, the program's
// standard input is the slave.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    CloseMaster();
  }

  int Slave() const { return slave_; }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  void Type(const std::string& bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // What the program wrote to the terminal, waiting up to a second for the first byte.
  std::string Shown() const {
    std::string bytes;
    pollfd p{master_, POLLIN, 0};
    int wait = 1000;
    while (poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
      char chunk[256];
      const ssize_t n = read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
      wait = 50;
    }
    return bytes;
  }

  // What the program wrote to the terminal up to and including the first `end`, waiting
  // up to five seconds for it.
  std::string ShownThrough(const std::string& end) const {
    std::string bytes;
    pollfd p{master_, POLLIN, 0};
    while (bytes.find(end) == std::string::npos && poll(&p, 1, 5000) > 0 && (p.revents & POLLIN)) {
      char c;
      if (read(master_, &c, 1) != 1) break;
      bytes += c;
    }
    return bytes;
  }

 private:
  int master_ = -1, slave_ = -1;
};
