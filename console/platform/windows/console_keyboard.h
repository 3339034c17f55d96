// The keyboard side on the Windows console: the key events of the console of the standard
// input handle, fetched anew for each call.
#pragma once

#include <cstdint>

#include "console/platform/keyboard_side.h"

class ConsoleKeyboard final : public KeyboardSide {
 public:
  // Standard input is a console; otherwise Input stays on the file device.
  bool HasKeyboard() override;
  std::uint32_t GetNumberOfInputEvents() override;
  bool ReadInput(InputRecord& record) override;
  // One millisecond's sleep.
  void Pause() override;
};
