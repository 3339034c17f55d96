// Only ESC [ ? ... c counts; everything else is read and dropped.
#include "console/platform/posix/answer_drain.h"

#include "console/platform/posix/posix_io.h"
#include "console/platform/terminal/csi_fields.h"
#include "textio/posix/descriptor_io.h"

namespace {
constexpr unsigned char Esc = 0x1B;
}  // namespace

void DrainUntilAnswered(int fd, int answers, std::int64_t deadline) {
  enum { Ground, Escape, Sequence } stage = Ground;
  CsiParser parser;
  // What is there is looked at once even when the deadline has passed already.
  for (bool looked = false; answers > 0; looked = true) {
    const std::int64_t left = deadline - MonotonicMs();
    if (left <= 0 && looked) return;
    const InputState state = WaitForInput(fd, left > 0 ? static_cast<int>(left) : 0);
    if (state == InputState::Ended) return;
    if (state == InputState::Nothing) continue;
    unsigned char bytes[256];
    const std::size_t n = ReadSome(fd, bytes, sizeof bytes).Done;
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char byte = bytes[i];
      if (stage == Sequence) {
        const CsiParser::Step step = parser.Push(byte);
        if (step == CsiParser::Step::More) continue;
        stage = Ground;
        if (step == CsiParser::Step::Done) {
          const CsiFields& f = parser.Fields();
          if (f.Marker == '?' && f.Final == 'c' && !f.Unusable) --answers;
          continue;
        }
      }
      if (stage == Escape && byte == '[') {
        parser.Start();
        stage = Sequence;
      } else {
        stage = byte == Esc ? Escape : Ground;
      }
    }
  }
}
