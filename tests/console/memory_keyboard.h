// A keyboard held in memory, for tests: a queue of input events that the test fills.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "console/platform/keyboard_side.h"

class MemoryKeyboard final : public KeyboardSide {
 public:
  void SetHasKeyboard(bool hasKeyboard) { hasKeyboard_ = hasKeyboard; }
  int PauseCount() const { return pauses_; }

  // An event pushed with afterPauses n is seen only after n more pauses, so a test can
  // show that a reader waits for it.
  void Push(const InputRecord& record, int afterPauses = 0);
  void PushKey(const KeyEventRecord& key, int afterPauses = 0);
  void PushOtherEvent();
  // A size event; resize runs as the event is read, so that the console's window changes
  // at that point of the queue.
  void PushSize(std::function<void()> resize);
  // Each byte typed as a key press and release, with the virtual key a US keyboard
  // gives it (bytes 1 to 26 other than 8, 9 and 13 as Ctrl with a letter).
  void Type(std::string_view text);

  bool HasKeyboard() override { return hasKeyboard_; }
  std::uint32_t GetNumberOfInputEvents() override;
  bool ReadInput(InputRecord& record) override;
  // Counts the pause; a pause with nothing left in the queue could never end, so it
  // stops the test program with a message instead of hanging.
  void Pause() override;

 private:
  struct PendingEvent {
    InputRecord Record;
    int ReadyAt;  // pause count from which the event is visible
    std::function<void()> OnRead;
  };

  bool hasKeyboard_ = true;
  std::deque<PendingEvent> events_;
  int pauses_ = 0;
};
