// The keyboard terminal's modes: raw input, the application keypad and, where the
// terminal offers it, the kitty keyboard protocol while the program runs; the modes it
// had before put back on the way out.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <string_view>

#include "console/platform/terminal/input_decoder.h"

class TerminalModes {
 public:
  // How long the way out waits for the terminal's answers still due.
  static constexpr int AnswerWaitMs = InputDecoder::AnswerWaitMs;

  explicit TerminalModes(int fd) : fd_(fd) {}

  // Saves the modes the first time, then: no canonical mode, no echo, no CR-to-LF
  // translation, no XON/XOFF, no output post-processing (a line end reaches the terminal
  // as the CR LF written), the suspend character disabled; the interrupt keys still
  // interrupt. The keypad goes into application mode, and the keyboard protocol's
  // flags are pushed again if it was on. Called again (after a stop), it takes the same
  // modes again. A question given, one that the terminal answers as it answers the device
  // attributes request, goes out in the same write as the keypad's mode, and its answer is
  // due once it has gone out whole. What the terminal already holds was typed ahead under
  // the modes in force until now (TakeTypedAhead).
  void Enter(std::string_view question = {});
  // How many bytes, of those the keyboard reads next, were typed before the modes were
  // last taken, and whether the modes in force then made an LF of a typed CR; none after
  // the first call.
  std::size_t TakeTypedAhead(bool& crWasLf);
  // Puts back the saved modes and the normal keypad, after popping the keyboard
  // protocol's flags and reading away what the terminal still sends in its form and its
  // answers still due: waiting for them where it has shown that it answers, and otherwise
  // taking only what is there already. Does nothing if not entered or already restored. Counted as
  // restored only once the modes are back, so that a signal that arrives meanwhile restores them
  // itself; each step is harmless done twice. Async-signal-safe.
  void Restore();

  // The keyboard has taken that many answers: the terminal has shown that it answers when
  // it has given one.
  void AnswersTaken(int count);
  // Pushes the keyboard protocol's flags for whole key events, from now until Restore.
  void SwitchProtocolOn();

 private:
  void PushProtocol();

  int fd_;
  termios saved_{};
  bool haveSaved_ = false;
  volatile sig_atomic_t entered_ = 0;   // the modes may differ from the saved ones
  volatile sig_atomic_t protocol_ = 0;  // the terminal offers the protocol: pushed when entered
  volatile sig_atomic_t pushed_ = 0;    // the flags are pushed, to be popped
  volatile sig_atomic_t answered_ = 0;  // the terminal has given an answer
  volatile sig_atomic_t answersDue_ = 0;
  std::size_t typedAhead_ = 0;
  bool aheadCrWasLf_ = false;
};
