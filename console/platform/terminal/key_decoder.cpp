// The decoder's states: ground, after ESC, inside a CSI or SS3 sequence, after the Linux
// console's ESC [ [, and inside a character (UTF-8 or the terminal's other set).
#include "console/platform/terminal/key_decoder.h"

#include "console/platform/cp866.h"

namespace {
constexpr unsigned char Esc = 0x1B;
constexpr int MaxParamValue = 10000;

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
std::uint32_t ModifierState(int parameter) {
  if (parameter < 2) return 0;
  const int bits = parameter - 1;
  std::uint32_t state = 0;
  if (bits & 1) state |= ShiftPressed;
  if (bits & (2 | 8)) state |= LeftAltPressed;
  if (bits & 4) state |= LeftCtrlPressed;
  return state;
}
}  // namespace

void KeyDecoder::Push(unsigned char byte) {
  switch (state_) {
    case State::Ground: Ground(byte); break;
    case State::Escape:
      if (byte == '[') {
        StartSequence(Introducer::Csi);
      } else if (byte == 'O') {
        StartSequence(Introducer::Ss3);
      } else if (byte == Esc) {
        // ESC before ESC is Alt with what the second begins; a third ESC shows that the
        // second was the Esc key itself, and begins anew.
        if (alt_) {
          Deliver(EscKey, 0);
        } else {
          alt_ = true;
        }
      } else {
        state_ = State::Ground;
        alt_ = true;
        Ground(byte);
      }
      break;
    case State::Sequence: Sequence(byte); break;
    case State::LinuxFunction:
      state_ = State::Ground;
      if (auto key = KeyOfSequence(Introducer::LinuxFunction, static_cast<char>(byte), 1)) {
        Deliver(*key, 0);
      } else {
        alt_ = false;
      }
      break;
    case State::Utf8: Utf8(byte); break;
    case State::SetChar: SetChar(byte); break;
  }
}

bool KeyDecoder::AwaitingRest() const {
  return state_ == State::Escape || state_ == State::Sequence || state_ == State::LinuxFunction;
}

void KeyDecoder::Timeout() {
  switch (state_) {
    case State::Escape:
      state_ = State::Ground;
      Deliver(EscKey, 0);
      break;
    case State::Sequence:
      state_ = State::Ground;
      if (sawBytes_) {
        alt_ = false;
      } else {
        alt_ = true;
        Deliver(*KeyOfByte(introducer_ == Introducer::Csi ? '[' : 'O'), 0);
      }
      break;
    case State::LinuxFunction:
      state_ = State::Ground;
      alt_ = false;
      break;
    default: break;
  }
}

KeyEventRecord KeyDecoder::TakeKey() {
  const KeyEventRecord key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<CursorReport> KeyDecoder::TakeCursorReport() {
  std::optional<CursorReport> report = report_;
  report_.reset();
  return report;
}

void KeyDecoder::Ground(unsigned char byte) {
  if (byte == Esc) {
    state_ = State::Escape;
    alt_ = false;
    return;
  }
  if (byte >= 0x80 && !set_->IsUtf8()) {
    typedCount_ = 0;
    SetChar(byte);
    return;
  }
  if (byte >= 0x80) {
    if (byte >= 0xC2 && byte <= 0xDF) {
      StartChar(byte & 0x1Fu, 1, 0x80);
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      StartChar(byte & 0x0Fu, 2, 0x800);
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      StartChar(byte & 0x07u, 3, 0x10000);
    } else {
      alt_ = false;  // not the first byte of a character
    }
    return;
  }
  if (auto key = KeyOfByte(byte)) {
    Deliver(*key, 0);
  } else {
    alt_ = false;
  }
}

void KeyDecoder::StartChar(char32_t leadBits, int continuations, char32_t minimum) {
  state_ = State::Utf8;
  codePoint_ = leadBits;
  continuations_ = continuations;
  minimum_ = minimum;
}

void KeyDecoder::Utf8(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    // A broken character is dropped; the byte starts afresh.
    state_ = State::Ground;
    alt_ = false;
    Ground(byte);
    return;
  }
  codePoint_ = codePoint_ << 6 | (byte & 0x3Fu);
  if (--continuations_ > 0) return;
  state_ = State::Ground;
  const bool valid = codePoint_ >= minimum_ && codePoint_ <= 0x10FFFF &&
                     (codePoint_ < 0xD800 || codePoint_ > 0xDFFF);
  if (valid) {
    DeliverChar(codePoint_);
  } else {
    alt_ = false;
  }
}

void KeyDecoder::SetChar(unsigned char byte) {
  typed_[typedCount_++] = byte;
  unsigned char cp866 = 0;
  const CharacterSet::Typed typed = set_->Read(typed_, typedCount_, cp866);
  if (typed == CharacterSet::Typed::Start && typedCount_ < CharacterSet::MaxBytes) {
    state_ = State::SetChar;
    return;
  }
  state_ = State::Ground;
  const std::size_t count = typedCount_;
  typedCount_ = 0;
  if (typed == CharacterSet::Typed::Character) {
    DeliverCp866(cp866);
    return;
  }
  // Bytes that are no character of code page 866 are dropped; a byte that breaks off a
  // character starts afresh.
  alt_ = false;
  if (count > 1) Ground(byte);
}

void KeyDecoder::StartSequence(Introducer introducer) {
  state_ = State::Sequence;
  introducer_ = introducer;
  for (int& p : params_) p = 0;
  paramCount_ = 0;
  sawBytes_ = false;
  unusable_ = false;
}

void KeyDecoder::Sequence(unsigned char byte) {
  if (introducer_ == Introducer::Csi && !sawBytes_ && byte == '[') {
    state_ = State::LinuxFunction;
    return;
  }
  sawBytes_ = true;
  if (byte >= '0' && byte <= '9') {
    if (paramCount_ == 0) paramCount_ = 1;
    if (paramCount_ <= MaxParams) {
      int& p = params_[paramCount_ - 1];
      p = p * 10 + (byte - '0');
      if (p > MaxParamValue) p = MaxParamValue;
    }
  } else if (byte == ';') {
    if (paramCount_ == 0) paramCount_ = 1;
    ++paramCount_;
  } else if (byte >= 0x20 && byte <= 0x3F) {
    unusable_ = true;  // a private marker, a sub-parameter or an intermediate byte
  } else if (byte >= 0x40 && byte <= 0x7E) {
    EndSequence(static_cast<char>(byte));
  } else {
    // A byte that cannot be part of a sequence breaks it off and starts afresh.
    state_ = State::Ground;
    alt_ = false;
    Ground(byte);
  }
}

void KeyDecoder::EndSequence(char final) {
  state_ = State::Ground;
  const int first = paramCount_ >= 1 ? params_[0] : 0;
  const int second = paramCount_ >= 2 ? params_[1] : 0;
  if (unusable_ || paramCount_ > 2) {
    alt_ = false;
    return;
  }
  if (expectReport_ && introducer_ == Introducer::Csi && final == 'R' && paramCount_ == 2) {
    report_ = CursorReport{second > 0 ? second - 1 : 0, first > 0 ? first - 1 : 0};
    alt_ = false;
    return;
  }
  // Letter finals carry 1 or nothing as the first parameter; '~' finals name the key by it.
  const int number = final == '~' ? first : (first <= 1 ? 1 : -1);
  if (auto key = KeyOfSequence(introducer_, final, number)) {
    Deliver(*key, ModifierState(second));
  } else {
    alt_ = false;
  }
}

void KeyDecoder::Deliver(const KeyDef& key, std::uint32_t modifiers) {
  std::uint32_t state = key.State | modifiers;
  if (alt_) state |= LeftAltPressed;
  alt_ = false;
  keys_.push_back(KeyEventRecord{true, key.VirtualKey, key.ScanCode, key.Char, state});
}

void KeyDecoder::DeliverChar(char32_t codePoint) {
  if (auto byte = UnicodeToCp866(codePoint)) {
    DeliverCp866(*byte);
  } else {
    alt_ = false;
  }
}

void KeyDecoder::DeliverCp866(unsigned char byte) { Deliver(KeyDef{0, 0, byte, 0}, 0); }
