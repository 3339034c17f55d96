// The memory keyboard: the test's input queue.
#include "tests/console/memory_keyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Bytes 1 to 26 are typed as Ctrl with a letter, except Backspace, Tab and Enter.
bool IsCtrlLetter(unsigned char c) { return c >= 1 && c <= 26 && c != 8 && c != 9 && c != 13; }

// The virtual key of a typed byte on a US keyboard: letters and digits, blank,
// Backspace, Tab, Enter and Esc have their own; other keys give none here.
std::uint16_t VirtualKeyOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint16_t>(c - 'a' + 'A');
  if (IsCtrlLetter(c)) return static_cast<std::uint16_t>(c - 1 + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == 8 || c == 9 || c == 13 ||
      c == 27)
    return c;
  return 0;
}
}  // namespace

void MemoryKeyboard::Push(const InputRecord& record, int afterPauses) {
  events_.push_back({record, pauses_ + afterPauses, nullptr});
}

void MemoryKeyboard::PushKey(const KeyEventRecord& key, int afterPauses) {
  InputRecord record;
  record.KeyEvent = key;
  Push(record, afterPauses);
}

void MemoryKeyboard::PushOtherEvent() {
  InputRecord record;
  record.EventType = InputRecord::Other;
  Push(record);
}

void MemoryKeyboard::PushSize(std::function<void()> resize) {
  InputRecord record;
  record.EventType = InputRecord::Size;
  events_.push_back({record, pauses_, std::move(resize)});
}

void MemoryKeyboard::Type(std::string_view text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    KeyEventRecord key{true, VirtualKeyOf(c), 0, c, IsCtrlLetter(c) ? LeftCtrlPressed : 0};
    PushKey(key);
    key.KeyDown = false;
    PushKey(key);
  }
}

std::uint32_t MemoryKeyboard::GetNumberOfInputEvents() {
  const auto ready = std::find_if(events_.begin(), events_.end(),
                                  [&](const PendingEvent& e) { return e.ReadyAt > pauses_; });
  return static_cast<std::uint32_t>(ready - events_.begin());
}

bool MemoryKeyboard::ReadInput(InputRecord& record) {
  if (events_.empty() || events_.front().ReadyAt > pauses_) return false;
  const PendingEvent event = events_.front();
  events_.pop_front();
  if (event.OnRead) event.OnRead();
  record = event.Record;
  return true;
}

void MemoryKeyboard::Pause() {
  ++pauses_;
  if (!events_.empty()) return;
  std::fputs("MemoryKeyboard: a key is awaited but the test queued none\n", stderr);
  std::abort();
}
