// Fuzz target for the readers: arbitrary bytes through a channel whose refills hand out chunks
// of sizes taken from the input, read by a sequence of ReadReal and ReadLineEnd that the input
// also chooses. Each call is checked against a reference that reads the same bytes in one
// piece, so refill boundaries must not change what is read, and whose conversion is the slow
// step-by-step one, so the fast conversion must give the same bits and the same overflow.
//
// Input: byte 0 gives the number of chunk-size bytes that follow (1 to 8), each a size of
// 1 to 256; the next byte chooses the operations, bit by bit in turn (1 = ReadReal,
// 0 = ReadLineEnd); the rest is the stream. Every chunk lives in its own allocation of exactly
// its size, so that the address sanitizer catches any read past BufEnd or of an old buffer.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "tests/textio/val_real_reference.h"
#include "textio/read.h"

namespace {

constexpr unsigned char LF = 10;
constexpr unsigned char CR = 13;
constexpr unsigned char CtrlZ = 26;

void Require(bool condition) {
  if (!condition) std::abort();
}

class ChunkFeeder {
 public:
  ChunkFeeder(std::string_view stream, std::vector<int> chunks)
      : stream_(stream), chunks_(std::move(chunks)) {}

  void Bind(TextRec& t) {
    Assign(t, ShortString());
    t.Mode = ModeInput;
    t.Handle = reinterpret_cast<THandle>(this);
    t.InOutFunc = Refill;
    t.BufPtr = nullptr;
  }

  // Bytes of the stream that the readers have taken.
  std::size_t Consumed(const TextRec& t) const {
    return delivered_ - static_cast<std::size_t>(t.BufEnd - t.BufPos);
  }
  std::string_view Stream() const { return stream_; }

 private:
  static void Refill(TextRec& t) {
    auto& f = *reinterpret_cast<ChunkFeeder*>(t.Handle);
    const std::size_t size = static_cast<std::size_t>(f.chunks_[f.refills_++ % f.chunks_.size()]);
    const std::size_t n = std::min(size, f.stream_.size() - f.delivered_);
    // An empty refill leaves no buffer at all: even a read at index 0 would fault.
    f.chunk_.reset(n == 0 ? nullptr : new unsigned char[n]);
    if (n != 0) std::memcpy(f.chunk_.get(), f.stream_.data() + f.delivered_, n);
    f.delivered_ += n;
    t.BufPtr = f.chunk_.get();
    t.BufPos = 0;
    t.BufEnd = static_cast<std::int32_t>(n);
  }

  std::string_view stream_;
  std::vector<int> chunks_;
  std::unique_ptr<unsigned char[]> chunk_;
  std::size_t delivered_ = 0;
  std::size_t refills_ = 0;
};

struct RealOutcome {
  std::size_t consumed;
  std::uint16_t result;
  Extended value;
  bool overflow;
};

// ReadReal on the unread bytes s, taken in one piece.
RealOutcome ReferenceReal(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32 && s[i] != CtrlZ) ++i;
  if (i == s.size() && i > 0) return {i, 0, 0, false};
  std::size_t j = i;
  if (j < s.size() && s[j] != CtrlZ) {
    while (j < s.size() && j - i < 255 && static_cast<unsigned char>(s[j]) > 32) ++j;
  }
  std::int32_t position = 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  const Extended value = ReferenceValReal(ShortString(s.substr(i, j - i)), position);
  const bool overflow = std::fetestexcept(FE_OVERFLOW) != 0;
  return {j, static_cast<std::uint16_t>(position != 0 ? 106 : 0), value, overflow};
}

// ReadLineEnd on the unread bytes s: how many it takes.
std::size_t ReferenceLineEnd(std::string_view s) {
  if (s.empty() || s[0] == CtrlZ) return 0;
  std::size_t i = 0;
  for (;;) {
    const unsigned char taken = static_cast<unsigned char>(s[i++]);
    if (taken == LF || i == s.size() || s[i] == CtrlZ) return i;
    if (taken == CR) return s[i] == LF ? i + 1 : i;
  }
}

bool SameBits(Extended a, Extended b) {
  const ExtendedBits x = BitsOf(a);
  const ExtendedBits y = BitsOf(b);
  return x.Significand == y.Significand && x.SignExponent == y.SignExponent;
}

void CheckBuffer(const TextRec& t) {
  Require(0 <= t.BufPos && t.BufPos <= t.BufEnd && t.BufEnd <= t.BufSize);
}

void CheckReadReal(TextRec& t, const ChunkFeeder& feeder) {
  const std::size_t before = feeder.Consumed(t);
  const RealOutcome expected = ReferenceReal(feeder.Stream().substr(before));
  std::feclearexcept(FE_ALL_EXCEPT);
  Extended value = 1;
  ReadReal(t, value);
  const bool overflow = std::fetestexcept(FE_OVERFLOW) != 0;
  CheckBuffer(t);
  Require(feeder.Consumed(t) - before == expected.consumed);
  Require(InOutRes == expected.result);
  Require(overflow == expected.overflow);
  if (InOutRes == 106) Require(SameBits(value, 0));
  if (!overflow)
    Require(std::isfinite(static_cast<long double>(value)) && SameBits(value, expected.value));
}

void CheckReadLineEnd(TextRec& t, const ChunkFeeder& feeder) {
  const std::size_t before = feeder.Consumed(t);
  ReadLineEnd(t);
  CheckBuffer(t);
  Require(InOutRes == 0);
  Require(feeder.Consumed(t) - before == ReferenceLineEnd(feeder.Stream().substr(before)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t chunkCount = data[0] % 8 + 1;
  if (size < chunkCount + 2) return 0;
  std::vector<int> chunks;
  for (std::size_t i = 0; i < chunkCount; ++i) chunks.push_back(data[1 + i] + 1);
  const std::uint8_t operations = data[1 + chunkCount];
  const std::string_view stream(reinterpret_cast<const char*>(data) + chunkCount + 2,
                                size - chunkCount - 2);

  InOutRes = 0;
  TextRec t;
  ChunkFeeder feeder(stream, std::move(chunks));
  feeder.Bind(t);

  // Each call takes at least one byte until the end of input or a Ctrl-Z mark; a few calls
  // beyond that show that nothing more is taken there.
  int idleCalls = 0;
  for (unsigned step = 0; idleCalls < 3; ++step) {
    const std::size_t before = feeder.Consumed(t);
    if ((operations >> (step % 8)) & 1) {
      CheckReadReal(t, feeder);
    } else {
      CheckReadLineEnd(t, feeder);
    }
    InOutRes = 0;
    idleCalls = feeder.Consumed(t) == before ? idleCalls + 1 : 0;
  }
  return 0;
}
