// Replies go to the answers; before the protocol is on every other token goes to the legacy
// keys. Once it is on, every CSI sequence is a protocol event, and what is not one (pasted
// text, keys sent before the switch, SS3) still goes to the legacy keys.
#include "console/platform/terminal/input_decoder.h"

void InputDecoder::Asked(std::int64_t nowMs) {
  if (protocol_ == Protocol::Unasked) protocol_ = Protocol::Asked;
  attributesDue_ = true;
  attributesDueUntil_ = nowMs + AnswerWaitMs;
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
  if (signals_.empty()) return 0;
  const int s = signals_.front();
  signals_.pop_front();
  return s;
}

void InputDecoder::Push(unsigned char byte, std::int64_t nowMs) {
  const bool begun = tokens_.RestAwaitedSince().has_value();
  const bool due = AnswerDue(nowMs);
  tokens_.Push(byte, nowMs, *this);
  if (!begun && tokens_.RestAwaitedSince()) patient_ = due;
}

std::optional<std::int64_t> InputDecoder::RestDeadline() const {
  if (protocol_ == Protocol::On) return std::nullopt;
  const std::optional<std::int64_t> since = tokens_.RestAwaitedSince();
  if (!since) return std::nullopt;
  return *since + (patient_ ? AnswerWaitMs : EscapeWaitMs);
}

bool InputDecoder::AnswerDue(std::int64_t nowMs) {
  if (nowMs >= attributesDueUntil_) attributesDue_ = false;
  return attributesDue_ || (expectReport_ && nowMs < reportDueUntil_);
}

void InputDecoder::Timeout() {
  if (protocol_ != Protocol::On) tokens_.Expire(*this);
}

KeyEventRecord InputDecoder::TakeKey() {
  const KeyEventRecord key = keys_.front();
  keys_.pop_front();
  return key;
}

void InputDecoder::ExpectCursorReport(bool expect, std::int64_t untilMs) {
  expectReport_ = expect;
  reportDueUntil_ = untilMs;
  tokens_.ExpectCursorReport(expect);
}

std::optional<CursorReport> InputDecoder::TakeCursorReport() {
  std::optional<CursorReport> report = report_;
  report_.reset();
  return report;
}

void InputDecoder::Take(const TerminalToken& token) {
  if (token.Reply) {
    Answer(token);
  } else {
    Translate(token);
  }
}

void InputDecoder::Answer(const TerminalToken& token) {
  const CsiFields& f = token.Fields;
  if (token.Type != TerminalToken::Kind::Csi || f.Unusable || f.Intermediate != 0) return;
  if (f.Marker == 0 && f.Final == 'R') {
    const std::uint32_t row = f.Value[0][0], column = f.Value[1][0];
    report_ = CursorReport{column > 0 ? static_cast<int>(column) - 1 : 0,
                           row > 0 ? static_cast<int>(row) - 1 : 0};
    patient_ = attributesDue_;
  } else if (f.Marker == '?' && f.Final == 'u' && protocol_ == Protocol::Asked) {
    protocol_ = Protocol::On;
    switchOn_ = true;
  } else if (f.Marker == '?' && f.Final == 'c') {
    ++deviceAttributes_;
    attributesDue_ = false;
    patient_ = false;  // what waits now is a key's
    if (protocol_ == Protocol::Asked) protocol_ = Protocol::Unsupported;
  }
}

void InputDecoder::Translate(const TerminalToken& token) {
  if (protocol_ != Protocol::On || token.Type != TerminalToken::Kind::Csi) {
    legacy_.Translate(token, keys_);
    return;
  }
  // An ESC of the old form before the event was the Esc key, sent before the switch.
  if (token.Alt) {
    TerminalToken esc;
    esc.Type = TerminalToken::Kind::Escape;
    legacy_.Translate(esc, keys_);
  }
  std::deque<KeyEventRecord> events;
  translator_.Translate(token.Fields, events);
  for (const KeyEventRecord& key : events) {
    if (const int s = InterruptSignal(key)) {
      signals_.push_back(s);
    } else {
      keys_.push_back(key);
    }
  }
}
