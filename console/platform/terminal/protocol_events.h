// Key events of the kitty keyboard protocol turned into the key events the console
// delivers: down or up, virtual key, scan code, code page 866 character and the
// control-key state, with left and right kept apart for Alt, Ctrl and Shift by following
// the modifier keys' own events.
#pragma once

#include <cstdint>
#include <deque>

#include "console/platform/keyboard_side.h"
#include "console/platform/terminal/terminal_tokens.h"

class ProtocolTranslator {
 public:
  // Appends the console events for one protocol event (CSI ... u, ~, or a letter):
  // nothing for a key a PC keyboard lacks or an event that makes no sense; first an Alt
  // release when the event shows Alt up but its release never came, so that a number
  // typed on the keypad with Alt still ends.
  void Translate(const CsiFields& event, std::deque<KeyEventRecord>& out);

 private:
  struct Sides {
    bool Left = false, Right = false;
  };
  // Shift, Alt and Ctrl, as the protocol's modifier bits 1, 2 and 4.
  Sides sides_[3];
};

// The signal an interrupt key raises where the terminal no longer does: Ctrl-C and
// Ctrl-Break SIGINT, Ctrl-\ SIGQUIT; 0 for every other event.
int InterruptSignal(const KeyEventRecord& key);
