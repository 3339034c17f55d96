// Terminal bytes to key events, as a US PC keyboard on the console delivers them. The
// decoder is pure: it keeps its state across partial sequences, and whoever feeds it
// decides when the rest of an escape sequence is not coming (Timeout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "console/platform/character_set.h"
#include "console/platform/keyboard_side.h"
#include "console/platform/terminal/terminal_keys.h"

// The terminal's answer to a cursor position request, counted from 0.
struct CursorReport {
  int Column, Row;
};

class KeyDecoder {
 public:
  // Typed characters come in the terminal's character set.
  explicit KeyDecoder(const CharacterSet& set = CharacterSet::Utf8()) : set_(&set) {}

  void Push(unsigned char byte);
  // An escape sequence has begun and is not complete: a lone ESC, or ESC [ or ESC O
  // with nothing after it, means a key of its own if nothing follows soon.
  bool AwaitingRest() const;
  // Nothing followed in time: a lone ESC is the Esc key, ESC [ and ESC O are Alt with
  // [ and O, and a longer incomplete sequence is dropped. An ESC in front of any of
  // these, as of any whole sequence, adds Alt.
  void Timeout();

  std::size_t KeyCount() const { return keys_.size(); }
  KeyEventRecord TakeKey();

  // While set, CSI row;column R is taken as the cursor position report; otherwise it is
  // F3 with modifiers, as xterm sends it.
  void ExpectCursorReport(bool expect) { expectReport_ = expect; }
  std::optional<CursorReport> TakeCursorReport();

 private:
  enum class State { Ground, Escape, Sequence, LinuxFunction, Utf8, SetChar };
  static constexpr int MaxParams = 4;

  void Ground(unsigned char byte);
  void Sequence(unsigned char byte);
  void StartChar(char32_t leadBits, int continuations, char32_t minimum);
  void Utf8(unsigned char byte);
  // A byte of a character in a set other than UTF-8.
  void SetChar(unsigned char byte);
  void StartSequence(Introducer introducer);
  void EndSequence(char final);
  void Deliver(const KeyDef& key, std::uint32_t modifiers);
  void DeliverChar(char32_t codePoint);
  void DeliverCp866(unsigned char byte);

  const CharacterSet* set_;
  State state_ = State::Ground;
  bool alt_ = false;  // the key being decoded came after an ESC
  // The escape sequence so far.
  Introducer introducer_ = Introducer::Csi;
  int params_[MaxParams] = {};
  int paramCount_ = 0;     // parameters started
  bool sawBytes_ = false;  // any byte after the introducer
  bool unusable_ = false;  // private marker, intermediate or too many parameters
  // The UTF-8 character so far.
  char32_t codePoint_ = 0;
  int continuations_ = 0;  // continuation bytes still to come
  char32_t minimum_ = 0;   // smallest code point of this length
  // The character in another set so far.
  unsigned char typed_[CharacterSet::MaxBytes] = {};
  std::size_t typedCount_ = 0;
  bool expectReport_ = false;
  std::optional<CursorReport> report_;
  std::deque<KeyEventRecord> keys_;
};
