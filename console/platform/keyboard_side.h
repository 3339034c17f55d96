// The keyboard half of a console backend: the keyboard calls of the platform interface.
#pragma once

#include <cstdint>

#include "console/platform/console_platform.h"

class KeyboardSide {
 public:
  virtual ~KeyboardSide() = default;

  virtual bool HasKeyboard() = 0;
  virtual std::uint32_t GetNumberOfInputEvents() = 0;
  virtual bool ReadInput(InputRecord& record) = 0;
  virtual void Pause() = 0;
};
