// The bytes a screen side sends, gathered in a fixed buffer and handed on in one piece
// when the batch is flushed or full, so that a drawn line reaches its device in one write.
#pragma once

#include <signal.h>

#include <cstddef>
#include <cstring>

// Where the bytes go: writes all n bytes out. The signal path flushes too, so a sink
// must be async-signal-safe.
using ByteSink = void (*)(const char* data, std::size_t n);

template <std::size_t Capacity>
class ByteBatch {
 public:
  explicit ByteBatch(ByteSink sink) : sink_(sink) {}

  void Append(const char* bytes, std::size_t n) {
    if (used_ + n > Capacity) Flush();
    if (n > Capacity) {
      sink_(bytes, n);
      return;
    }
    std::memcpy(batch_ + used_, bytes, n);
    used_ += n;
  }

  void Flush() {
    if (used_ == 0) return;
    flushing_ = 1;
    sink_(batch_, used_);
    used_ = 0;
    flushing_ = 0;
  }

  // From a signal handler: what is held, then n bytes more. A handler that interrupted a
  // flush leaves the held bytes alone, which would otherwise go out twice; the bytes after
  // them begin with ESC, which ends any sequence the interrupted write tore.
  void FlushFromSignal(const char* bytes, std::size_t n) {
    if (!flushing_) Flush();
    sink_(bytes, n);
  }

 private:
  ByteSink sink_;
  volatile sig_atomic_t flushing_ = 0;
  char batch_[Capacity];
  std::size_t used_ = 0;
};
