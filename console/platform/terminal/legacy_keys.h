// The keys of the tokens that every terminal sends, as a US PC keyboard on the console
// delivers them: typed characters and control bytes, the Esc key, and the CSI, SS3 and
// Linux console sequences of the key table, with Alt where an ESC came before.
#pragma once

#include <deque>

#include "console/platform/keyboard_side.h"
#include "console/platform/terminal/terminal_tokens.h"
#include "console/platform/terminal/typed_characters.h"

class LegacyKeys {
 public:
  // Appends the key of one token that is not a reply; nothing for an unknown sequence or a
  // character that types nothing.
  void Translate(const TerminalToken& token, std::deque<KeyEventRecord>& out);

 private:
  TypedText text_;
};
