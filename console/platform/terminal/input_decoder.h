// Terminal input to key events: the tokens of the bytes (TerminalTokenizer) read as the keys
// every terminal sends (LegacyKeys) and, once the terminal has answered the query of the
// kitty keyboard protocol, as its whole key events with their releases (ProtocolTranslator).
// The terminal's answers are taken here and never become keys. One queue of key events.
// Pure: whoever feeds it says when each byte came and when a wait has run out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "console/platform/keyboard_side.h"
#include "console/platform/terminal/legacy_keys.h"
#include "console/platform/terminal/protocol_events.h"
#include "console/platform/terminal/terminal_tokens.h"

// The terminal's answer to a cursor position request, counted from 0.
struct CursorReport {
  int Column, Row;
};

class InputDecoder final : TerminalTokenizer::Sink {
 public:
  // How long the rest of an escape sequence may take before a lone ESC counts as Esc.
  static constexpr int EscapeWaitMs = 30;
  // How long an answer is awaited once asked for. An escape sequence begun while one is due
  // waits as long for each further byte, since it may be the answer coming slowly.
  static constexpr int AnswerWaitMs = 500;

  // Typed characters come in the terminal's character set.
  explicit InputDecoder(const CharacterSet& set = CharacterSet::Utf8()) : tokens_(set) {}

  enum class Protocol {
    Unasked,      // the terminal has not been asked
    Asked,        // asked, no answer yet: today's decoding
    Unsupported,  // it answered the device attributes alone
    On,           // it answered with its flags: key events in the protocol's form
  };

  // The query (the protocol's flags, then the device attributes) went out at nowMs.
  void Asked(std::int64_t nowMs = 0);
  Protocol State() const { return protocol_; }
  // True once, when the terminal has just answered with its flags: the caller switches
  // the protocol on now. Decoding is in the protocol's form from here.
  bool TakeSwitchOn();
  // The device attributes answers taken since the last call.
  int TakeDeviceAttributes();
  // The signals of the interrupt keys that came as protocol events, in their order, one
  // a call, then 0; such a key is not delivered.
  int TakeSignal();

  // One byte that came at nowMs.
  void Push(unsigned char byte, std::int64_t nowMs = 0);
  // When the wait for the rest of an escape sequence of today's form runs out, if one is
  // begun: EscapeWaitMs after its last byte, or AnswerWaitMs for one begun while an answer
  // was due. Protocol events never expire: their rest may come at any time.
  std::optional<std::int64_t> RestDeadline() const;
  bool AwaitingRest() const { return RestDeadline().has_value(); }
  // The wait has run out (or, for a test, is taken to have run out).
  void Timeout();

  std::size_t KeyCount() const { return keys_.size(); }
  KeyEventRecord TakeKey();

  // A cursor position report is awaited until untilMs (false: no longer).
  void ExpectCursorReport(bool expect, std::int64_t untilMs = 0);
  std::optional<CursorReport> TakeCursorReport();

 private:
  void Take(const TerminalToken& token) override;
  void Answer(const TerminalToken& token);
  void Translate(const TerminalToken& token);
  bool AnswerDue(std::int64_t nowMs);

  TerminalTokenizer tokens_;
  LegacyKeys legacy_;
  ProtocolTranslator translator_;
  std::deque<KeyEventRecord> keys_;

  Protocol protocol_ = Protocol::Unasked;
  bool switchOn_ = false;
  int deviceAttributes_ = 0;
  std::deque<int> signals_;
  bool attributesDue_ = false;  // asked, and the device attributes have not come
  std::int64_t attributesDueUntil_ = 0;
  bool expectReport_ = false;
  std::int64_t reportDueUntil_ = 0;
  std::optional<CursorReport> report_;
  bool patient_ = false;  // the escape sequence begun came while an answer was due
};
