// Terminal bytes to tokens: control strings consumed whole however long, replies told from
// keys, an answer in the middle of an unfinished key taken on its own with the key going
// on after it, a key in the middle of one ending it, and the fields of a sequence.
#include "console/platform/terminal/terminal_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/decoder_feed.h"

using namespace std::string_literals;

namespace {
// A token as compact text: "c:a", "c:U+042F", "ctl:13", "esc", "csi:?62;22c", "ss3:x",
// "lf:A", "str:]", with "alt " before and " reply" after where they apply.
std::string Text(const TerminalToken& t) {
  using Kind = TerminalToken::Kind;
  std::string s = t.Alt ? "alt " : "";
  auto code = [&] {
    if (t.Code >= 0x21 && t.Code < 0x7F) return std::string(1, static_cast<char>(t.Code));
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(t.Code));
    return std::string(hex);
  };
  switch (t.Type) {
    case Kind::Character: s += "c:" + code(); break;
    case Kind::Control: s += "ctl:" + std::to_string(t.Code); break;
    case Kind::Escape: s += "esc"; break;
    case Kind::Csi:
    case Kind::Ss3: {
      const CsiFields& f = t.Fields;
      s += t.Type == Kind::Csi ? "csi:" : "ss3:";
      if (f.Marker) s += f.Marker;
      for (int i = 0; i < f.FieldCount && i < CsiFields::MaxFields; ++i) {
        if (i > 0) s += ';';
        if (f.Value[i][0] || !f.Parts) s += std::to_string(f.Value[i][0]);
        for (int p = 1; p < CsiFields::MaxParts; ++p)
          if (f.Value[i][p]) s += ":" + std::to_string(f.Value[i][p]);
      }
      if (f.Intermediate) s += f.Intermediate;
      s += f.Final;
      if (f.Unusable) s += " unusable";
      break;
    }
    case Kind::LinuxFunction: s += "lf:" + code(); break;
    case Kind::String: s += "str:" + code(); break;
  }
  if (t.Reply) s += " reply";
  return s;
}

struct Tokens final : TerminalTokenizer::Sink {
  std::vector<std::string> Got;
  void Take(const TerminalToken& token) override { Got.push_back(Text(token)); }
};

// The bytes pushed one at a time; Pause stands for the wait for the rest running out.
std::vector<std::string> Tokenize(TerminalTokenizer& tokenizer, const std::string& bytes) {
  Tokens tokens;
  for (char c : bytes) {
    if (c == Pause) {
      tokenizer.Expire(tokens);
    } else {
      tokenizer.Push(static_cast<unsigned char>(c), 0, tokens);
    }
  }
  return tokens.Got;
}

const std::string DeviceAttributes = "\x1b[?62;22c";
const std::string DeviceAttributesReply = "csi:?62;22c reply";

struct Case {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Tokens;
};

const Case Cases[] = {
    // Control strings, whole: the answers and reports terminals send as strings.
    {"colour answer ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07", {"str:] reply"}},
    {"colour answer ended by ST", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\", {"str:] reply"}},
    {"terminal version", "\x1bP>|XTerm(379)\x1b\\", {"str:P reply"}},
    {"graphics answer", "\x1b_Gi=1;OK\x1b\\", {"str:_ reply"}},
    {"privacy message and start of string",
     "\x1b^x\x1b\\\x1bXy\x1b\\",
     {"str:^ reply", "str:X reply"}},
    {"keys after a string",
     "\x1b]0;title\x07"
     "ab",
     {"str:] reply", "c:a", "c:b"}},
    {"a megabyte of string", "\x1b]" + std::string(1 << 20, 'x') + "\x07q", {"str:] reply", "c:q"}},
    {"UTF-8 inside a string", "\x1b]2;\xd0\xaf\x07", {"str:] reply"}},
    {"empty string", "\x1bP\x1b\\", {"str:P reply"}},
    // A string that does not end the usual way gives no key of its own.
    {"cancelled by CAN", "\x1b]11;\x18q", {"c:q"}},
    {"ended by a typed Enter", "\x1b]11;rgb\r", {"ctl:13"}},
    {"ended by a sequence", "\x1b]11;\x1b[A", {"csi:A"}},
    {"Alt-] when nothing follows", "\x1b]"s + Pause, {"alt c:]"}},
    {"Alt-Shift-P when nothing follows", "\x1bP"s + Pause, {"alt c:P"}},
    // An answer inside an unfinished key is taken on its own; the key goes on after it.
    {"answer inside a protocol key",
     "\x1b[5" + DeviceAttributes + "3u",
     {DeviceAttributesReply, "csi:53u"}},
    {"answer inside SS3", "\x1bO" + DeviceAttributes + "x", {DeviceAttributesReply, "ss3:x"}},
    {"answer after ESC, then a letter",
     "\x1b" + DeviceAttributes + "x",
     {DeviceAttributesReply, "alt c:x"}},
    {"answer after ESC, then the wait",
     "\x1b" + DeviceAttributes + Pause,
     {DeviceAttributesReply, "esc"}},
    {"answer inside a character",
     "\xd0" + DeviceAttributes + "\xaf",
     {DeviceAttributesReply, "c:U+042F"}},
    {"string inside a sequence",
     "\x1b[1;\x1b]11;rgb:0/0/0\x07"
     "5A",
     {"str:] reply", "csi:1;5A"}},
    {"answer inside a Linux console key",
     "\x1b[[" + DeviceAttributes + "A",
     {DeviceAttributesReply, "lf:A"}},
    {"two answers inside a key",
     "\x1b[1" + DeviceAttributes + DeviceAttributes + ";2A",
     {DeviceAttributesReply, DeviceAttributesReply, "csi:1;2A"}},
    // A key inside an unfinished key ends it: the first is dropped, or, a lone ESC, is Alt.
    {"sequence broken off by a sequence", "\x1b[1\x1b[B", {"csi:B"}},
    {"character broken off by a sequence", "\xd0\x1b[B", {"csi:B"}},
    {"ESC before a sequence", "\x1b\x1b[B", {"alt csi:B"}},
    {"ESC, then an answer, then the wait", "\x1b\x1b[?62c"s + Pause, {"csi:?62c reply", "esc"}},
    {"three ESCs", "\x1b\x1b\x1b"s + Pause, {"alt esc", "esc"}},
    {"ESC before a torn sequence", "\x1b\x1b[1;"s + Pause, {}},
    {"a torn answer inside a key drops both", "\x1b[1\x1b[?6\r", {"ctl:13"}},
    // The fields of a sequence.
    {"fields and parts", "\x1b[97:65;2;65u", {"csi:97:65;2;65u"}},
    {"intermediate", "\x1b[?1;2$y", {"csi:?1;2$y reply"}},
    {"mouse report", "\x1b[<0;10;5M", {"csi:<0;10;5M reply"}},
    {"marker after the parameters", "\x1b[1?A", {"csi:1A unusable"}},
    {"two intermediates", "\x1b[ !q", {"csi:!q unusable"}},
    {"SS3 with a modifier", "\x1bO5P", {"ss3:5P"}},
    {"Alt-[ after the wait", "\x1b["s + Pause, {"alt c:["}},
    {"Alt-O after the wait", "\x1bO"s + Pause, {"alt c:O"}},
    {"cut off sequence after the wait", "\x1b[1;5"s + Pause, {}},
    {"cursor report when none is expected is a key", "\x1b[12;40R", {"csi:12;40R"}},
    // Characters and controls.
    {"text", "a\xd0\xaf\t", {"c:a", "c:U+042F", "ctl:9"}},
    {"Alt with a character", "\x1b\xd0\xaf", {"alt c:U+042F"}},
    {"invalid bytes",
     "\xff\xc0\xaf"
     "b",
     {"c:b"}},
};

TEST(TerminalTokens, TableOfBytes) {
  for (const Case& c : Cases) {
    TerminalTokenizer tokenizer;
    EXPECT_EQ(Tokenize(tokenizer, c.Bytes), c.Tokens) << c.Name;
    EXPECT_FALSE(tokenizer.RestAwaitedSince().has_value()) << c.Name;
  }
}

TEST(TerminalTokens, CursorReportInsideAKeyWhileOneIsExpected) {
  TerminalTokenizer tokenizer;
  tokenizer.ExpectCursorReport(true);
  EXPECT_EQ(Tokenize(tokenizer, "\x1b[1;\x1b[12;40R5A"),
            (std::vector<std::string>{"csi:12;40R reply", "csi:1;5A"}));
}

// The wait for the rest runs from the key's own last byte: an answer's bytes do not stretch
// it once the answer is whole, but while one is coming the key waits for it.
TEST(TerminalTokens, TheRestIsAwaitedFromTheLastByte) {
  TerminalTokenizer tokenizer;
  Tokens tokens;
  tokenizer.Push(0x1B, 100, tokens);
  EXPECT_EQ(tokenizer.RestAwaitedSince(), 100);
  const std::string answer = "\x1b[?62c";
  for (std::size_t i = 0; i + 1 < answer.size(); ++i) {
    tokenizer.Push(static_cast<unsigned char>(answer[i]), 200 + static_cast<int>(i), tokens);
    EXPECT_EQ(tokenizer.RestAwaitedSince(), 200 + static_cast<int>(i));
  }
  tokenizer.Push('c', 300, tokens);
  EXPECT_EQ(tokenizer.RestAwaitedSince(), 100);
  // ESC with a string's introducer may be Alt with that key: awaited. A string begun and a
  // character are not: their rest may come at any time.
  TerminalTokenizer introduced;
  Tokenize(introduced, "\x1b]");
  EXPECT_TRUE(introduced.RestAwaitedSince().has_value());
  for (const std::string& begun : {"\x1b]11;"s, "\xd0"s}) {
    TerminalTokenizer other;
    Tokenize(other, begun);
    EXPECT_FALSE(other.RestAwaitedSince().has_value()) << begun;
  }
}
}  // namespace
