// The keyboard side on the Windows console: the key events of the console of the standard
// input handle, fetched anew for each call.
#pragma once

#include <cstdint>

#include "console/platform/console_platform.h"

class ConsoleKeyboard {
 public:
  // Standard input is a console; otherwise Input stays on the file device.
  bool HasKeyboard();
  std::uint32_t GetNumberOfInputEvents();
  bool ReadInput(InputRecord& record);
  // One millisecond's sleep.
  void Pause();
};
