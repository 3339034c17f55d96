// Before the protocol is on, only sequences with the private marker '?' (the answers)
// are taken here; every other byte goes on to KeyDecoder as it came. Once it is on,
// every CSI sequence is read as a protocol event, and what is not a CSI sequence
// (pasted text, keys sent before the switch) still goes to KeyDecoder.
#include "console/platform/terminal/input_decoder.h"

namespace {
constexpr unsigned char Esc = 0x1B;
}  // namespace

void InputDecoder::Asked() {
  if (protocol_ == Protocol::Unasked) protocol_ = Protocol::Asked;
}

bool InputDecoder::TakeSwitchOn() {
  const bool on = switchOn_;
  switchOn_ = false;
  return on;
}

int InputDecoder::TakeDeviceAttributes() {
  const int n = deviceAttributes_;
  deviceAttributes_ = 0;
  return n;
}

int InputDecoder::TakeSignal() {
  const int s = signal_;
  signal_ = 0;
  return s;
}

void InputDecoder::Push(unsigned char byte) {
  switch (stage_) {
    case Stage::Ground:
      if (byte == Esc) {
        stage_ = Stage::Escape;
      } else {
        Forward(byte);
      }
      break;
    case Stage::Escape:
      if (byte == '[' && protocol_ == Protocol::On) {
        // What KeyDecoder still holds came first.
        if (legacy_.AwaitingRest()) legacy_.Timeout();
        TakeLegacyKeys();
        parser_.Start();
        stage_ = Stage::Sequence;
      } else if (byte == '[') {
        stage_ = Stage::Introduced;
      } else if (byte == Esc) {
        Forward(Esc);  // the first ESC is KeyDecoder's; the second may begin a sequence
      } else {
        stage_ = Stage::Ground;
        Forward(Esc);
        Forward(byte);
      }
      break;
    case Stage::Introduced:
      stage_ = Stage::Ground;
      if (byte == '?') {
        parser_.Start();
        parser_.Push(byte);
        stage_ = Stage::Sequence;
      } else {
        Forward(Esc);
        Forward('[');
        Forward(byte);
      }
      break;
    case Stage::Sequence:
      switch (parser_.Push(byte)) {
        case CsiParser::Step::More: break;
        case CsiParser::Step::Done:
          stage_ = Stage::Ground;
          EndSequence();
          break;
        case CsiParser::Step::Broken:
          stage_ = Stage::Ground;
          Push(byte);
          break;
      }
      break;
  }
}

bool InputDecoder::AwaitingRest() const {
  if (legacy_.AwaitingRest()) return true;
  return protocol_ != Protocol::On && stage_ != Stage::Ground;
}

void InputDecoder::Timeout() {
  if (protocol_ != Protocol::On) {
    switch (stage_) {
      case Stage::Escape: Forward(Esc); break;
      case Stage::Introduced:
        Forward(Esc);
        Forward('[');
        break;
      default: break;  // an unfinished answer is dropped
    }
    stage_ = Stage::Ground;
  }
  legacy_.Timeout();
  TakeLegacyKeys();
}

KeyEventRecord InputDecoder::TakeKey() {
  const KeyEventRecord key = keys_.front();
  keys_.pop_front();
  return key;
}

void InputDecoder::ExpectCursorReport(bool expect) {
  expectReport_ = expect;
  legacy_.ExpectCursorReport(expect);
}

void InputDecoder::Forward(unsigned char byte) {
  legacy_.Push(byte);
  TakeLegacyKeys();
}

void InputDecoder::EndSequence() {
  const CsiFields& fields = parser_.Fields();
  if (fields.Marker == '?') {
    Answer(fields);
    return;
  }
  if (expectReport_ && fields.Final == 'R' && fields.Marker == 0 && fields.FieldCount == 2) {
    // The cursor position report, in the form KeyDecoder reads it.
    Forward(Esc);
    Forward('[');
    for (int i = 0; i < 2; ++i) {
      if (i > 0) Forward(';');
      const std::uint32_t value = fields.Value[i][0];
      for (std::uint32_t unit = 1000000; unit > 0; unit /= 10) {
        if (value >= unit || unit == 1)
          Forward(static_cast<unsigned char>('0' + value / unit % 10));
      }
    }
    Forward('R');
    return;
  }
  std::deque<KeyEventRecord> events;
  translator_.Translate(fields, events);
  for (const KeyEventRecord& key : events) {
    if (const int s = InterruptSignal(key)) {
      signal_ = s;
    } else {
      keys_.push_back(key);
    }
  }
}

void InputDecoder::Answer(const CsiFields& fields) {
  if (fields.Unusable) return;
  if (fields.Final == 'u' && protocol_ == Protocol::Asked) {
    protocol_ = Protocol::On;
    switchOn_ = true;
  } else if (fields.Final == 'c') {
    ++deviceAttributes_;
    if (protocol_ == Protocol::Asked) protocol_ = Protocol::Unsupported;
  }
}

void InputDecoder::TakeLegacyKeys() {
  while (legacy_.KeyCount() > 0) keys_.push_back(legacy_.TakeKey());
}
