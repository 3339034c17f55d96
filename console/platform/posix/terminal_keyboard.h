// Keys from a terminal: its bytes read as they come and decoded into key events, with
// the timed wait for the rest of an escape sequence, and the kitty keyboard protocol
// where the terminal offers it. The terminal's modes are set apart (TerminalModes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/platform/keyboard_side.h"
#include "console/platform/posix/posix_io.h"
#include "console/platform/posix/terminal_life.h"
#include "console/platform/posix/terminal_modes.h"
#include "console/platform/terminal/input_decoder.h"

class TerminalKeyboard final : public KeyboardSide {
 public:
  // The terminal is read only when no key waits, this many bytes at a time, so that a paste
  // of any length waits in the terminal and takes the same memory here.
  static constexpr std::size_t ReadBytes = 256;

  // modes: where the keyboard protocol is switched on and off, and what was typed ahead;
  // none for a keyboard that never asks for the protocol. Typed characters come in the
  // character set given.
  explicit TerminalKeyboard(int fd, TerminalModes* modes = nullptr,
                            const CharacterSet& set = CharacterSet::Utf8())
      : fd_(fd), modes_(modes), decoder_(set) {}

  // The wait takes up what happens to the terminal; a window that changed size comes
  // as an event of its own, before the keys.
  void FollowTerminal(TerminalLife& life) { life_ = &life; }

  bool HasKeyboard() override { return true; }
  std::uint32_t GetNumberOfInputEvents() override;
  bool ReadInput(InputRecord& record) override;
  // Sleeps until input arrives, the wait for an escape sequence's rest runs out or
  // something happens to the terminal.
  void Pause() override;

  // Asks the terminal on outFd where its cursor is and waits up to timeoutMs for the
  // answer; keys typed meanwhile stay queued.
  std::optional<CursorReport> QueryCursorPosition(int outFd, int timeoutMs);

  // The question whether the terminal offers the keyboard protocol, for the caller to
  // send with the modes' own bytes (TerminalModes::Enter); nothing waits for it: the
  // answers are taken with the keys, and a terminal that answers with its flags gets the
  // protocol switched on then.
  std::string_view ProtocolQuestion();

 private:
  // Looks whether input is there, without waiting, and decodes it.
  void Look();
  // What a wait found: input read and decoded, nothing (a sequence whose wait ran out is
  // ended), or the end of input, which ends the program.
  void TakeWhatCame(InputState state);
  // One read of what the terminal holds, decoded; the end of input ends the program.
  void ReadOnce();
  // Ends a sequence whose wait has run out; only where nothing is left unread.
  void ExpireIfDue();
  // What the decoder found besides keys: the protocol's answer, answers taken, a signal.
  void ActOnAnswers();
  // An interrupt key that came as a key event: its signal, sent where the terminal sends it.
  void SignalAsTheTerminalWould(int signal);
  // Terminal input ended: the program ends as on a hang-up.
  [[noreturn]] void HangUp();

  int fd_;
  TerminalModes* modes_;
  TerminalLife* life_ = nullptr;
  bool resized_ = false;  // a size event is due
  InputDecoder decoder_;
  // The last read took all there was: the next look, coming at once, is left to the wait.
  bool drained_ = false;
  // Bytes still to come that were typed before the modes were taken, and whether those
  // modes made an LF of a CR.
  std::size_t typedAhead_ = 0;
  bool aheadCrWasLf_ = false;
};
