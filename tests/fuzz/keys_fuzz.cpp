// Fuzz target for the terminal's input: bytes through the tokenizer and both key translations
// (InputDecoder), typed in one of the character sets a terminal may use, fed three ways: in
// the pieces the input chooses, each pause-free run in one go, and byte by byte. The pauses
// fall in the same places in all three, so all three must give the same key events, cursor
// reports, device attributes and signals. Every key event must be one a PC keyboard gives,
// and after a pause nothing may be awaited.
//
// Input: byte 0 sets the scene: bits 0 to 2 the character set (UTF-8, GB18030, BIG5,
// SHIFT_JIS, EUC-JP, KOI8-R, modulo 6), bits 3 and 4 the protocol (modulo 3: not asked; asked;
// asked and answered with the flags, which switches it on before the stream), bit 5 a cursor
// report expected throughout. Byte 1 gives the number of piece bytes that follow (1 to 16);
// each is a piece of 1 to 128 bytes (its low 7 bits plus 1), with a pause after it when bit 7
// is set. They are used in turn until the stream ends, and the stream ends with a pause. The
// rest is the stream. A pause is the keyboard's wait running out: the clock reaches the
// decoder's deadline and Timeout is called; with nothing awaited the clock only moves on.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "console/platform/posix/locale_character_set.h"
#include "console/platform/terminal/input_decoder.h"
#include "console/platform/terminal/protocol_keys.h"
#include "console/platform/terminal/terminal_keys.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

constexpr std::uint32_t KnownFlags = RightAltPressed | LeftAltPressed | RightCtrlPressed |
                                     LeftCtrlPressed | ShiftPressed | NumLockOn | CapsLockOn |
                                     EnhancedKey;
// The flags of keys as terminals send them without the protocol: no right side, no locks.
constexpr std::uint32_t LegacyFlags = LeftAltPressed | LeftCtrlPressed | ShiftPressed | EnhancedKey;
// The keyboard's own wait for a cursor report.
constexpr int ReportWaitMs = 200;
constexpr std::string_view FlagsAnswer = "\x1b[?1u";

const CharacterSet& SetOf(std::uint8_t choice) {
  static const std::vector<CharacterSet> sets = [] {
    std::vector<CharacterSet> all{CharacterSet::Utf8()};
    for (const char* name : {"GB18030", "BIG5", "SHIFT_JIS", "EUC-JP", "KOI8-R"}) {
      all.push_back(NamedCharacterSet(name));
      // A set that iconv does not know shows ASCII alone.
      bool known = false;
      for (int b = 0x80; b < 0x100; ++b)
        known |= all.back().Shows(static_cast<unsigned char>(b)) != "?";
      Require(known);
    }
    return all;
  }();
  return sets[choice % sets.size()];
}

// A key as the keyboard's tables have it: virtual key, scan code, character, enhanced flag.
std::uint64_t Identity(std::uint16_t virtualKey, std::uint16_t scan, unsigned char c, bool enh) {
  return std::uint64_t{virtualKey} << 32 | std::uint64_t{scan} << 16 | std::uint64_t{c} << 1 |
         (enh ? 1 : 0);
}
std::uint64_t Identity(const KeyDef& k) {
  return Identity(k.VirtualKey, k.ScanCode, k.Char, (k.State & EnhancedKey) != 0);
}

// The keys that bytes and sequences of today's form give.
template <class Visit>
void ForEachLegacyKey(Visit visit) {
  visit(EscKey);
  for (int b = 0; b < 128; ++b) {
    if (auto key = KeyOfByte(static_cast<unsigned char>(b))) visit(*key);
  }
  for (Introducer intro : {Introducer::Csi, Introducer::Ss3, Introducer::LinuxFunction}) {
    for (char final = 0x40; final <= 0x7E; ++final) {
      for (int number = 0; number < 64; ++number) {
        if (auto key = KeyOfSequence(intro, final, number)) visit(*key);
      }
    }
  }
}

// Those keys, character included.
const std::set<std::uint64_t>& LegacyKeys() {
  static const std::set<std::uint64_t> keys = [] {
    std::set<std::uint64_t> all;
    ForEachLegacyKey([&](const KeyDef& k) { all.insert(Identity(k)); });
    return all;
  }();
  return keys;
}

// Every key of the keyboard, its character left out: a protocol event's text may be any.
const std::set<std::uint64_t>& AllKeys() {
  static const std::set<std::uint64_t> keys = [] {
    std::set<std::uint64_t> all;
    auto add = [&](KeyDef k) {
      k.Char = 0;
      all.insert(Identity(k));
    };
    ForEachLegacyKey(add);
    for (std::uint32_t number = 0; number < 0x10000; ++number) {
      if (auto key = KeyOfProtocolNumber(number)) add(key->Key);
    }
    add(KeyDef{0x03, 69, 0, 0});  // Ctrl-Pause, which is Ctrl-Break
    return all;
  }();
  return keys;
}

void CheckKey(const KeyEventRecord& key, bool protocolOn) {
  const std::uint32_t state = key.ControlKeyState;
  Require((state & ~KnownFlags) == 0);
  const bool enhanced = (state & EnhancedKey) != 0;
  if (key.VirtualScanCode == 0) {
    // No key of a PC keyboard: a typed character, which has its byte.
    Require(key.VirtualKeyCode == 0 && key.AsciiChar != 0 && !enhanced);
  } else if (protocolOn) {
    Require(AllKeys().contains(Identity(key.VirtualKeyCode, key.VirtualScanCode, 0, enhanced)));
  } else {
    Require(LegacyKeys().contains(
        Identity(key.VirtualKeyCode, key.VirtualScanCode, key.AsciiChar, enhanced)));
  }
  if (!protocolOn) {
    // Before the switch every key comes pressed, with the left modifiers at most, and a typed
    // character with Alt at most.
    Require(key.KeyDown && (state & ~LegacyFlags) == 0);
    if (key.VirtualScanCode == 0) Require((state & ~LeftAltPressed) == 0);
  }
}

bool Same(const KeyEventRecord& a, const KeyEventRecord& b) {
  return a.KeyDown == b.KeyDown && a.VirtualKeyCode == b.VirtualKeyCode &&
         a.VirtualScanCode == b.VirtualScanCode && a.AsciiChar == b.AsciiChar &&
         a.ControlKeyState == b.ControlKeyState;
}

enum class Asking { No, Asked, SwitchedOn };

struct Scene {
  const CharacterSet* Set;
  Asking Protocol;
  bool ExpectReport;
};

struct Piece {
  std::string_view Bytes;
  bool PauseAfter;
};

// What the decoder gave, in the order the keyboard took it. It holds one cursor report, the
// latest (an answer to an earlier question that came late is followed by the fresh one), so
// of each pause-free run the report held last is compared.
struct Outcome {
  std::vector<KeyEventRecord> Keys;
  std::vector<CursorReport> Reports;
  int DeviceAttributes = 0;
  std::vector<int> Signals;
  bool SwitchedOn = false;

  bool operator==(const Outcome& o) const {
    if (Keys.size() != o.Keys.size() || Reports.size() != o.Reports.size()) return false;
    for (std::size_t i = 0; i < Keys.size(); ++i) {
      if (!Same(Keys[i], o.Keys[i])) return false;
    }
    for (std::size_t i = 0; i < Reports.size(); ++i) {
      if (Reports[i].Column != o.Reports[i].Column || Reports[i].Row != o.Reports[i].Row)
        return false;
    }
    return DeviceAttributes == o.DeviceAttributes && Signals == o.Signals &&
           SwitchedOn == o.SwitchedOn;
  }
};

// One decoder fed as the keyboard feeds it: each piece at one time, what it gave taken after it.
class Feeding {
 public:
  explicit Feeding(const Scene& scene) : scene_(scene), decoder_(*scene.Set) {
    if (scene.Protocol != Asking::No) decoder_.Asked(now_);
    if (scene.ExpectReport) decoder_.ExpectCursorReport(true, now_ + ReportWaitMs);
    if (scene.Protocol == Asking::SwitchedOn) {
      Feed({FlagsAnswer, false});
      Require(outcome_.SwitchedOn);
    }
  }

  void Feed(const Piece& piece) {
    for (char c : piece.Bytes) decoder_.Push(static_cast<unsigned char>(c), now_);
    // The keyboard times out once the clock has reached the deadline: that is never at once,
    // or a read that ends inside a sequence would cut it.
    const std::optional<std::int64_t> deadline = decoder_.RestDeadline();
    Require(!deadline || *deadline > now_);
    Take();
    if (piece.PauseAfter) Pause();
  }

  const Outcome& Result() const { return outcome_; }

 private:
  // After a timeout nothing is awaited. With the protocol on nothing ever is: an event's rest
  // may come at any time, and a lone ESC of today's form waits for the key after it.
  void Pause() {
    const std::optional<std::int64_t> deadline = decoder_.RestDeadline();
    now_ = deadline ? *deadline : now_ + InputDecoder::EscapeWaitMs;
    if (deadline) {
      decoder_.Timeout();
      Take();
    }
    Require(!decoder_.RestDeadline());
    if (runReport_) outcome_.Reports.push_back(*runReport_);
    runReport_.reset();
  }

  void Take() {
    const bool on = decoder_.State() == InputDecoder::Protocol::On;
    if (scene_.Protocol == Asking::No) Require(decoder_.State() == InputDecoder::Protocol::Unasked);
    while (decoder_.KeyCount() > 0) {
      const KeyEventRecord key = decoder_.TakeKey();
      CheckKey(key, on);
      outcome_.Keys.push_back(key);
    }
    if (const std::optional<CursorReport> report = decoder_.TakeCursorReport()) {
      Require(scene_.ExpectReport && report->Column >= 0 && report->Row >= 0);
      runReport_ = report;
    }
    outcome_.DeviceAttributes += decoder_.TakeDeviceAttributes();
    while (const int signal = decoder_.TakeSignal()) {
      Require(on && (signal == SIGINT || signal == SIGQUIT));
      outcome_.Signals.push_back(signal);
    }
    if (decoder_.TakeSwitchOn()) {
      Require(on && !outcome_.SwitchedOn);
      outcome_.SwitchedOn = true;
    }
    Require(outcome_.SwitchedOn == on);
  }

  Scene scene_;
  InputDecoder decoder_;
  std::int64_t now_ = 0;
  std::optional<CursorReport> runReport_;
  Outcome outcome_;
};

Outcome Decode(const Scene& scene, const std::vector<Piece>& pieces) {
  Feeding feeding(scene);
  for (const Piece& piece : pieces) feeding.Feed(piece);
  return feeding.Result();
}

}  // namespace

// The character sets' reading conversions stay open for the program's life; at its end their
// table is gone before the leak check looks.
extern "C" const char* __lsan_default_suppressions() { return "leak:gconv\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t pieceCount = data[1] % 16 + 1;
  if (size <= pieceCount + 2) return 0;
  const Scene scene{&SetOf(data[0] & 7), static_cast<Asking>((data[0] >> 3 & 3) % 3),
                    (data[0] & 0x20) != 0};
  const std::string_view stream(reinterpret_cast<const char*>(data) + pieceCount + 2,
                                size - pieceCount - 2);

  std::vector<Piece> pieces, runs, bytes;
  for (std::size_t at = 0, i = 0; at < stream.size(); ++i) {
    const std::uint8_t choice = data[2 + i % pieceCount];
    const std::size_t n = std::min<std::size_t>((choice & 0x7F) + 1, stream.size() - at);
    pieces.push_back({stream.substr(at, n), (choice & 0x80) != 0});
    at += n;
  }
  pieces.back().PauseAfter = true;
  for (const Piece& piece : pieces) {
    if (runs.empty() || runs.back().PauseAfter) {
      runs.push_back(piece);
    } else {
      runs.back() = {{runs.back().Bytes.data(), runs.back().Bytes.size() + piece.Bytes.size()},
                     piece.PauseAfter};
    }
    for (std::size_t i = 0; i < piece.Bytes.size(); ++i)
      bytes.push_back({piece.Bytes.substr(i, 1), piece.PauseAfter && i + 1 == piece.Bytes.size()});
  }

  const Outcome chosen = Decode(scene, pieces);
  Require(Decode(scene, runs) == chosen);
  Require(Decode(scene, bytes) == chosen);
  return 0;
}
