// Terminal input as tokens: the one place where bytes from a terminal are split into what
// they are. A typed character (whole, by the structure of the terminal's character set), a
// control byte, the ESC key, a CSI or SS3 sequence with its fields, the Linux console's
// function keys, and the control strings (OSC, DCS, APC, PM, SOS), consumed whole. Everything
// that reads terminal input reads these tokens: the legacy key table, the keyboard protocol,
// the terminal's answers and the drain on the way out.
//
// The tokenizer is pure and allocates nothing, so the signal path may use it too. Whoever
// feeds it says when each byte came and when the rest of a sequence is not coming (Expire).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/platform/character_set.h"

// The fields of a CSI or SS3 sequence: an optional private marker, fields separated by ';',
// each of parts separated by ':', an intermediate byte and a final byte.
struct CsiFields {
  static constexpr int MaxFields = 3, MaxParts = 3;
  // Values are capped here: past every key number and code point, so a huge one is an
  // unknown one.
  static constexpr std::uint32_t Cap = 0x110000;

  char Marker = 0;        // '<', '=', '>' or '?' before the parameters; 0 without
  char Intermediate = 0;  // a byte 0x20 to 0x2F before the final; 0 without
  char Final = 0;
  std::uint32_t Value[MaxFields][MaxParts] = {};  // 0 where empty or absent
  int FieldCount = 0;     // fields begun, all of them counted; only MaxFields are kept
  bool Parts = false;     // some field has parts
  bool Unusable = false;  // a marker after the parameters, a parameter after an
                          // intermediate, or more than one intermediate
};

struct TerminalToken {
  enum class Kind : std::uint8_t {
    Character,      // Code: a character of the terminal's set, as its Unicode code point
    Control,        // Code: a control byte below 0x20 other than ESC, or DEL
    Escape,         // the ESC key on its own
    Csi,            // ESC [ and Fields
    Ss3,            // ESC O and Fields
    LinuxFunction,  // ESC [ [ and Code, the final byte
    String,         // a control string; Code: its introducer (] P _ ^ X)
  };
  Kind Type = Kind::Character;
  // An ESC came before the token: a key with Alt, as terminals send it.
  bool Alt = false;
  // The terminal's own answer or report, never a key: a control string, a CSI sequence
  // with a private marker, and the cursor position report while one is expected.
  bool Reply = false;
  char32_t Code = 0;
  CsiFields Fields;
};

class TerminalTokenizer {
 public:
  class Sink {
   public:
    virtual void Take(const TerminalToken& token) = 0;

   protected:
    ~Sink() = default;
  };

  explicit TerminalTokenizer(const CharacterSet& set = CharacterSet::Utf8()) : set_(&set) {}

  // While set, CSI row ; column R is the cursor position report, a reply; otherwise it is a
  // key (F3 with modifiers, as xterm sends it).
  void ExpectCursorReport(bool expect) { expectReport_ = expect; }

  // One byte that came at nowMs (any clock; only differences count).
  void Push(unsigned char byte, std::int64_t nowMs, Sink& sink);

  // When the last byte of an escape sequence that is begun and not complete came: a lone
  // ESC, or ESC with [ O ] P _ ^ X and nothing after, means a key of its own if nothing
  // follows soon. Nothing for a control string (it ends only at its end) or a character
  // (its rest may come at any time).
  std::optional<std::int64_t> RestAwaitedSince() const;

  // The rest of that sequence is not coming: a lone ESC is the Esc key, ESC with one of the
  // introducers is Alt with that key, and a longer sequence is dropped.
  void Expire(Sink& sink);

 private:
  enum class Stage : std::uint8_t {
    Ground,
    Escape,         // after ESC
    Sequence,       // inside CSI or SS3
    LinuxFunction,  // after ESC [ [
    StringStart,    // after the introducer of a control string
    String,         // inside a control string
    StringEscape,   // ESC inside a control string: ST if \ follows
    Character,      // inside a character of several bytes
  };

  // A token in the making.
  struct Partial {
    Stage Now = Stage::Ground;
    bool Alt = false;                                  // Character: an ESC came before it
    bool Ss3 = false;                                  // Sequence: ESC O rather than ESC [
    bool Begun = false;                                // Sequence: any byte after the introducer
    char32_t Code = 0;                                 // StringStart, String: the introducer
    int Part = 0;                                      // Sequence: the part of the current field
    CsiFields Fields;                                  // Sequence
    unsigned char Bytes[CharacterSet::MaxBytes] = {};  // Character: its bytes so far
    std::size_t Count = 0;
    std::int64_t Since = 0;  // when its last byte came
  };

  // A sink that keeps what one byte gives, to be looked at before it is passed on.
  struct Gathered final : Sink {
    static constexpr int Most = 4;
    TerminalToken Tokens[Most];
    int Count = 0;
    bool Key = false;  // some token is not a reply
    void Take(const TerminalToken& token) override;
  };

  static bool Awaits(const Partial& p);
  void Feed(Partial& p, unsigned char byte, Sink& sink) const;
  void Ground(Partial& p, unsigned char byte, bool alt, Sink& sink) const;
  void SequenceByte(Partial& p, unsigned char byte, Sink& sink) const;
  void StringByte(Partial& p, unsigned char byte, Sink& sink) const;
  void CharacterByte(Partial& p, unsigned char byte, Sink& sink) const;
  void ExpirePartial(Partial& p, Sink& sink) const;
  void PushInner(unsigned char byte, Sink& sink);
  // What the inner token gave decides the outer one: a reply leaves it as it was, a key
  // ends it (a lone ESC before the key is Alt with it; anything else is dropped).
  void SettleOuter(Gathered& inner, Sink& sink);

  const CharacterSet* set_;
  bool expectReport_ = false;
  Partial top_;
  // Begun by an ESC inside the unfinished top_, which waits meanwhile: an answer that
  // comes in the middle of a key is taken on its own, and the key goes on after it.
  Partial inner_;
  bool nested_ = false;
};
