// The registered put-back, read by signal handlers: set once, before any of them can need it.
#include "runtime/put_back.h"

namespace {
void (*volatile PutBack)() = nullptr;
}  // namespace

void SetPutBack(void (*putBack)()) { PutBack = putBack; }

void PutBackBeforeEnd() {
  if (void (*const putBack)() = PutBack) putBack();
}
