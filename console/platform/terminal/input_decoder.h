// Terminal input in both of its forms: the bytes every terminal sends (KeyDecoder), and,
// once the terminal has answered the query of the kitty keyboard protocol, its whole key
// events with their releases. The answers to that query and to the device attributes
// request are taken here and never become keys. Pure, as KeyDecoder is.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "console/platform/terminal/csi_fields.h"
#include "console/platform/terminal/key_decoder.h"
#include "console/platform/terminal/protocol_events.h"

class InputDecoder {
 public:
  // Typed characters of today's form come in the terminal's character set.
  explicit InputDecoder(const CharacterSet& set = CharacterSet::Utf8()) : legacy_(set) {}

  enum class Protocol {
    Unasked,      // the terminal has not been asked
    Asked,        // asked, no answer yet: today's decoding
    Unsupported,  // it answered the device attributes alone
    On,           // it answered with its flags: key events in the protocol's form
  };

  // The query has gone out to the terminal.
  void Asked();
  Protocol State() const { return protocol_; }
  // True once, when the terminal has just answered with its flags: the caller switches
  // the protocol on now. Decoding is in the protocol's form from here.
  bool TakeSwitchOn();
  // The device attributes answers taken since the last call.
  int TakeDeviceAttributes();
  // The signal of an interrupt key that came as a protocol event, or 0; such a key is
  // not delivered.
  int TakeSignal();

  void Push(unsigned char byte);
  // As KeyDecoder: an escape sequence of today's form waits for its rest for a while.
  // Protocol events never do: their rest may come at any time.
  bool AwaitingRest() const;
  void Timeout();

  std::size_t KeyCount() const { return keys_.size(); }
  KeyEventRecord TakeKey();

  void ExpectCursorReport(bool expect);
  std::optional<CursorReport> TakeCursorReport() { return legacy_.TakeCursorReport(); }

 private:
  enum class Stage { Ground, Escape, Introduced, Sequence };

  void Forward(unsigned char byte);
  void EndSequence();
  void Answer(const CsiFields& fields);
  void TakeLegacyKeys();

  Protocol protocol_ = Protocol::Unasked;
  bool switchOn_ = false;
  int deviceAttributes_ = 0;
  int signal_ = 0;
  bool expectReport_ = false;

  Stage stage_ = Stage::Ground;
  CsiParser parser_;
  KeyDecoder legacy_;
  ProtocolTranslator translator_;
  std::deque<KeyEventRecord> keys_;
};
