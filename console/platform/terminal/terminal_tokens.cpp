// The stages of one token, and above them the one level of nesting that lets an answer
// arrive in the middle of a key. Parameter bytes are 0x30 to 0x3F, intermediates 0x20 to
// 0x2F, final bytes 0x40 to 0x7E; a control string ends with ST (ESC \) or BEL.
#include "console/platform/terminal/terminal_tokens.h"

namespace {
constexpr unsigned char Esc = 0x1B, Bel = 0x07, Can = 0x18, Sub = 0x1A;

bool IntroducesString(unsigned char byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

TerminalToken Simple(TerminalToken::Kind kind, char32_t code, bool alt) {
  TerminalToken token;
  token.Type = kind;
  token.Code = code;
  token.Alt = alt;
  return token;
}
}  // namespace

void TerminalTokenizer::Gathered::Take(const TerminalToken& token) {
  if (Count < Most) Tokens[Count++] = token;
  if (!token.Reply) Key = true;
}

void TerminalTokenizer::Push(unsigned char byte, std::int64_t nowMs, Sink& sink) {
  if (nested_) {
    inner_.Since = nowMs;
    PushInner(byte, sink);
    return;
  }
  const Stage now = top_.Now;
  if (byte == Esc && (now == Stage::Escape || now == Stage::Sequence ||
                      now == Stage::LinuxFunction || now == Stage::Character)) {
    inner_ = Partial{};
    inner_.Now = Stage::Escape;
    inner_.Since = nowMs;
    nested_ = true;
    return;
  }
  top_.Since = nowMs;
  Feed(top_, byte, sink);
}

std::optional<std::int64_t> TerminalTokenizer::RestAwaitedSince() const {
  if (nested_) {
    if (Awaits(top_) || Awaits(inner_)) return inner_.Since;
    return std::nullopt;
  }
  if (Awaits(top_)) return top_.Since;
  return std::nullopt;
}

void TerminalTokenizer::Expire(Sink& sink) {
  if (!nested_) {
    ExpirePartial(top_, sink);
    return;
  }
  Gathered inner;
  ExpirePartial(inner_, inner);
  inner_.Now = Stage::Ground;
  SettleOuter(inner, sink);
}

bool TerminalTokenizer::Awaits(const Partial& p) {
  return p.Now == Stage::Escape || p.Now == Stage::Sequence || p.Now == Stage::LinuxFunction ||
         p.Now == Stage::StringStart;
}

void TerminalTokenizer::Feed(Partial& p, unsigned char byte, Sink& sink) const {
  switch (p.Now) {
    case Stage::Ground: Ground(p, byte, false, sink); break;
    case Stage::Escape:
      if (byte == '[' || byte == 'O') {
        p.Now = Stage::Sequence;
        p.Ss3 = byte == 'O';
        p.Begun = false;
        p.Part = 0;
        p.Fields = CsiFields{};
      } else if (IntroducesString(byte)) {
        p.Now = Stage::StringStart;
        p.Code = byte;
      } else if (byte == Esc) {
        // The first ESC was the Esc key, the second begins anew. (At the top, a second ESC
        // begins an inner token instead.)
        sink.Take(Simple(TerminalToken::Kind::Escape, 0, false));
      } else {
        p.Now = Stage::Ground;
        Ground(p, byte, true, sink);
      }
      break;
    case Stage::Sequence: SequenceByte(p, byte, sink); break;
    case Stage::LinuxFunction:
      p.Now = Stage::Ground;
      if (byte >= 0x40 && byte <= 0x7E) {
        sink.Take(Simple(TerminalToken::Kind::LinuxFunction, byte, false));
      } else {
        Ground(p, byte, false, sink);
      }
      break;
    case Stage::StringStart:
    case Stage::String:
    case Stage::StringEscape: StringByte(p, byte, sink); break;
    case Stage::Character: CharacterByte(p, byte, sink); break;
  }
}

void TerminalTokenizer::Ground(Partial& p, unsigned char byte, bool alt, Sink& sink) const {
  if (byte == Esc) {
    p.Now = Stage::Escape;
  } else if (byte < 0x20 || byte == 0x7F) {
    sink.Take(Simple(TerminalToken::Kind::Control, byte, alt));
  } else if (byte < 0x80) {
    sink.Take(Simple(TerminalToken::Kind::Character, byte, alt));
  } else {
    p.Now = Stage::Character;
    p.Alt = alt;
    p.Count = 0;
    CharacterByte(p, byte, sink);
  }
}

void TerminalTokenizer::SequenceByte(Partial& p, unsigned char byte, Sink& sink) const {
  CsiFields& f = p.Fields;
  if (!p.Ss3 && !p.Begun && byte == '[') {
    p.Now = Stage::LinuxFunction;
    return;
  }
  p.Begun = true;
  if (byte >= '0' && byte <= ';') {
    if (f.Intermediate != 0) f.Unusable = true;
    if (f.FieldCount == 0) f.FieldCount = 1;
    if (byte == ';') {
      if (f.FieldCount < 1 << 30) ++f.FieldCount;
      p.Part = 0;
    } else if (byte == ':') {
      f.Parts = true;
      if (p.Part < CsiFields::MaxParts) ++p.Part;
    } else {
      const int field = f.FieldCount - 1;
      if (field < CsiFields::MaxFields && p.Part < CsiFields::MaxParts) {
        std::uint32_t& v = f.Value[field][p.Part];
        v = v * 10 + (byte - '0');
        if (v > CsiFields::Cap) v = CsiFields::Cap;
      }
    }
  } else if (byte >= '<' && byte <= '?') {
    if (f.FieldCount > 0 || f.Marker != 0 || f.Intermediate != 0) {
      f.Unusable = true;
    } else {
      f.Marker = static_cast<char>(byte);
    }
  } else if (byte >= 0x20 && byte <= 0x2F) {
    if (f.Intermediate != 0) f.Unusable = true;
    f.Intermediate = static_cast<char>(byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    f.Final = static_cast<char>(byte);
    p.Now = Stage::Ground;
    TerminalToken token;
    token.Type = p.Ss3 ? TerminalToken::Kind::Ss3 : TerminalToken::Kind::Csi;
    token.Fields = f;
    token.Reply = !p.Ss3 && (f.Marker != 0 || (expectReport_ && f.Final == 'R' &&
                                               f.FieldCount == 2 && f.Intermediate == 0));
    sink.Take(token);
  } else {
    // A byte that cannot be part of a sequence breaks it off and counts on its own.
    p.Now = Stage::Ground;
    Ground(p, byte, false, sink);
  }
}

void TerminalTokenizer::StringByte(Partial& p, unsigned char byte, Sink& sink) const {
  if (p.Now == Stage::StringEscape) {
    if (byte == '\\') {
      p.Now = Stage::Ground;
      TerminalToken token = Simple(TerminalToken::Kind::String, p.Code, false);
      token.Reply = true;
      sink.Take(token);
      return;
    }
    // An ESC that does not end the string begins a sequence of its own, as in a terminal.
    p.Now = Stage::Escape;
    Feed(p, byte, sink);
    return;
  }
  if (byte == Esc) {
    p.Now = Stage::StringEscape;
  } else if (byte == Bel) {
    p.Now = Stage::Ground;
    TerminalToken token = Simple(TerminalToken::Kind::String, p.Code, false);
    token.Reply = true;
    sink.Take(token);
  } else if (byte == Can || byte == Sub) {
    p.Now = Stage::Ground;  // cancelled
  } else if (byte < 0x20) {
    // No answer holds a control byte: a typed Enter, say, ends a string that never would.
    p.Now = Stage::Ground;
    Ground(p, byte, false, sink);
  } else {
    p.Now = Stage::String;  // the content is not kept: a string of any length costs nothing
  }
}

void TerminalTokenizer::CharacterByte(Partial& p, unsigned char byte, Sink& sink) const {
  if (byte == Esc) {
    p.Now = Stage::Ground;
    Ground(p, byte, false, sink);
    return;
  }
  p.Bytes[p.Count++] = byte;
  char32_t code = 0;
  switch (set_->Read(p.Bytes, p.Count, code)) {
    case CharacterSet::Typed::Character:
      p.Now = Stage::Ground;
      sink.Take(Simple(TerminalToken::Kind::Character, code, p.Alt));
      return;
    case CharacterSet::Typed::Start:
      if (p.Count < CharacterSet::MaxBytes) return;
      break;
    case CharacterSet::Typed::None: break;
  }
  // Bytes that are no character are dropped; a byte that breaks off a character starts afresh.
  p.Now = Stage::Ground;
  if (p.Count > 1) Ground(p, byte, false, sink);
}

void TerminalTokenizer::ExpirePartial(Partial& p, Sink& sink) const {
  switch (p.Now) {
    case Stage::Escape: sink.Take(Simple(TerminalToken::Kind::Escape, 0, false)); break;
    case Stage::Sequence:
      if (!p.Begun) sink.Take(Simple(TerminalToken::Kind::Character, p.Ss3 ? 'O' : '[', true));
      break;
    case Stage::StringStart: sink.Take(Simple(TerminalToken::Kind::Character, p.Code, true)); break;
    case Stage::LinuxFunction: break;
    default: return;  // nothing is awaited
  }
  p.Now = Stage::Ground;
}

void TerminalTokenizer::PushInner(unsigned char byte, Sink& sink) {
  Gathered inner;
  Feed(inner_, byte, inner);
  if (inner.Count == 0 && inner_.Now != Stage::Ground) return;  // the inner token goes on
  if (inner.Count > 0 && !inner.Key) {
    // Replies only: the outer token goes on as if they had not come.
    for (int i = 0; i < inner.Count; ++i) sink.Take(inner.Tokens[i]);
    if (inner_.Now == Stage::Ground) nested_ = false;
    return;
  }
  SettleOuter(inner, sink);
}

void TerminalTokenizer::SettleOuter(Gathered& inner, Sink& sink) {
  bool alt = top_.Now == Stage::Escape;
  top_ = inner_;
  nested_ = false;
  for (int i = 0; i < inner.Count; ++i) {
    TerminalToken& token = inner.Tokens[i];
    if (alt && !token.Reply) {
      token.Alt = true;
      alt = false;
    }
    sink.Take(token);
  }
}
