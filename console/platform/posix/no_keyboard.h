// The keyboard side when standard input is not a terminal: there are no keys, and the
// console leaves Input on the file device.
#pragma once

#include "console/platform/keyboard_side.h"

class NoKeyboard final : public KeyboardSide {
 public:
  bool HasKeyboard() override { return false; }
  std::uint32_t GetNumberOfInputEvents() override { return 0; }
  bool ReadInput(InputRecord&) override { return false; }
  void Pause() override;
};
