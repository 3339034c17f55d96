// Short strings at their 255-byte edges: what each operation keeps when the text would pass
// 255 bytes, and positions before the start or past the end.
#include "textio/shortstring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs short string operations at the limits of their length and positions. A table gives each
// case a starting text, one change and the text expected afterwards, and a single loop applies
// them all; a separate test covers searching. Positions count from 1, and text beyond 255 bytes is
// dropped without an error.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// One row of the table: Change runs once on a string built from Start, and What names the row in a
// failure message.
struct Case {
  const char* What;
  std::string Start;
  std::function<void(ShortString&)> Change;
  std::string Expected;
};

TEST(ShortStringTest, OperationsKeepTo255Bytes) {
  // Inserting keeps the text before the position, then as much of the new text as fits, then what
  // is left of the tail. With "XYZ" at 254 of a full string, 253 bytes stay in front and leave
  // room for two, so "XY" goes in and both the Z and the old tail are lost.
  const Case cases[] = {
      {"assign 255", "", [](ShortString& s) { s.Assign(Repeat('a', 255)); }, Repeat('a', 255)},
      {"assign 256 cuts the last", "", [](ShortString& s) { s.Assign(Repeat('a', 255) + "b"); },
       Repeat('a', 255)},
      {"append a byte to 254", Repeat('a', 254), [](ShortString& s) { s.Append('b'); },
       Repeat('a', 254) + "b"},
      {"append a byte to 255", Repeat('a', 255), [](ShortString& s) { s.Append('b'); },
       Repeat('a', 255)},
      {"append text cut to the room", Repeat('a', 250),
       [](ShortString& s) { s.Append(std::string("bcdefgh")); }, Repeat('a', 250) + "bcdef"},
      {"append to 255", Repeat('a', 255), [](ShortString& s) { s.Append(std::string("b")); },
       Repeat('a', 255)},
      {"insert past the end appends", "abc",
       [](ShortString& s) { s.Insert(std::string("XY"), 10); }, "abcXY"},
      {"insert before the start counts as 1", "abc",
       [](ShortString& s) { s.Insert(std::string("XY"), -3); }, "XYabc"},
      {"insert into a full string drops the tail", Repeat('a', 253) + "bc",
       [](ShortString& s) { s.Insert(std::string("XY"), 254); }, Repeat('a', 253) + "XY"},
      {"insert drops the tail, then the text", Repeat('a', 254) + "b",
       [](ShortString& s) { s.Insert(std::string("XYZ"), 254); }, Repeat('a', 253) + "XY"},
      {"insert after a full string does nothing", Repeat('a', 255),
       [](ShortString& s) { s.Insert(std::string("X"), 256); }, Repeat('a', 255)},
      {"insert a text longer than 255 at the front", "abc",
       [](ShortString& s) { s.Insert(Repeat('X', 300), 1); }, Repeat('X', 255)},
      {"insert a byte at 255 of a full string", Repeat('a', 255),
       [](ShortString& s) { s.Insert('X', 255); }, Repeat('a', 254) + "X"},
      {"delete past the end does nothing", "abc", [](ShortString& s) { s.Delete(4, 1); }, "abc"},
      {"delete from 0 does nothing", "abc", [](ShortString& s) { s.Delete(0, 2); }, "abc"},
      {"delete more than is there", "abcdef", [](ShortString& s) { s.Delete(4, 100); }, "abc"},
      {"delete the last of 255", Repeat('a', 254) + "b", [](ShortString& s) { s.Delete(255, 1); },
       Repeat('a', 254)},
      {"length beyond 255 is 255", Repeat('a', 255), [](ShortString& s) { s.SetLength(300); },
       Repeat('a', 255)},
      {"length below 0 is 0", "abc", [](ShortString& s) { s.SetLength(-1); }, ""},
  };
  for (const Case& c : cases) {
    // All rows share the same checks, so the trace is what tells which one failed.
    SCOPED_TRACE(c.What);
    ShortString s(c.Start);
    c.Change(s);
    EXPECT_EQ(std::string(s.View()), c.Expected);
    EXPECT_LE(s.Length(), ShortString::MaxLength);
  }
}

TEST(ShortStringTest, PosFindsTheFirstByteUpToTheLength) {
  // The only b is the last of 255 bytes, so finding it takes a search through the whole length.
  ShortString s(Repeat('a', 254) + "b");
  EXPECT_EQ(s.Pos('b'), 255);
  EXPECT_EQ(s.Pos('a'), 1);
  // Shortening by one byte moves the b just outside the text, and a result of 0 means not found.
  s.SetLength(254);
  // The byte past the length is still in the buffer but no longer in the text.
  EXPECT_EQ(s.Pos('b'), 0);
}

}  // namespace
