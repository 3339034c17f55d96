// Only the device attributes answer counts; every other token is read and dropped.
#include "console/platform/posix/answer_drain.h"

#include "console/platform/posix/posix_io.h"
#include "console/platform/terminal/terminal_tokens.h"
#include "textio/posix/descriptor_io.h"

namespace {
struct AnswerCount final : TerminalTokenizer::Sink {
  int Left;
  explicit AnswerCount(int answers) : Left(answers) {}
  void Take(const TerminalToken& token) override {
    const CsiFields& f = token.Fields;
    if (token.Reply && token.Type == TerminalToken::Kind::Csi && f.Marker == '?' &&
        f.Final == 'c' && f.Intermediate == 0 && !f.Unusable)
      --Left;
  }
};
}  // namespace

void DrainUntilAnswered(int fd, int answers, std::int64_t deadline) {
  TerminalTokenizer tokens;
  AnswerCount count(answers);
  // What is there is looked at once even when the deadline has passed already.
  for (bool looked = false; count.Left > 0; looked = true) {
    const std::int64_t left = deadline - MonotonicMs();
    if (left <= 0 && looked) return;
    const InputState state = WaitForInput(fd, left > 0 ? static_cast<int>(left) : 0);
    if (state == InputState::Ended) return;
    if (state == InputState::Nothing) continue;
    unsigned char bytes[256];
    const std::size_t n = ReadSome(fd, bytes, sizeof bytes).Done;
    if (n == 0) return;
    for (std::size_t i = 0; i < n; ++i) tokens.Push(bytes[i], 0, count);
  }
}
