// Test support: a memory screen and a memory keyboard installed as the platform, the window model
// taken from it, and the keys of a US PC keyboard as the console delivers them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/crt_device.h"
#include "console/keyboard.h"
#include "console/platform/console_platform.h"
#include "console/window.h"
#include "tests/console/memory_keyboard.h"
#include "tests/console/memory_screen.h"

using Screen = std::vector<std::string>;
using Cursor = std::pair<int, int>;  // column, row from 0

// Extended keys: character 0 or the enhanced-key flag, with their virtual keys and scan codes.
inline constexpr KeyEventRecord HomeKey{true, 36, 71, 0, EnhancedKey};
inline constexpr KeyEventRecord UpKey{true, 38, 72, 0, EnhancedKey};
inline constexpr KeyEventRecord PgUpKey{true, 33, 73, 0, EnhancedKey};
inline constexpr KeyEventRecord LeftKey{true, 37, 75, 0, EnhancedKey};
inline constexpr KeyEventRecord RightKey{true, 39, 77, 0, EnhancedKey};
inline constexpr KeyEventRecord EndKey{true, 35, 79, 0, EnhancedKey};
inline constexpr KeyEventRecord DownKey{true, 40, 80, 0, EnhancedKey};
inline constexpr KeyEventRecord PgDnKey{true, 34, 81, 0, EnhancedKey};
inline constexpr KeyEventRecord InsKey{true, 45, 82, 0, EnhancedKey};
inline constexpr KeyEventRecord DelKey{true, 46, 83, 0, EnhancedKey};
inline constexpr KeyEventRecord F1Key{true, 112, 59, 0, 0};
inline constexpr KeyEventRecord F12Key{true, 123, 88, 0, 0};
inline constexpr KeyEventRecord KeypadEnterKey{true, 13, 28, 13, EnhancedKey};
inline constexpr KeyEventRecord KeypadSlashKey{true, 111, 53, '/', EnhancedKey};
inline constexpr KeyEventRecord ShiftTabKey{true, 9, 15, 9, ShiftPressed};

// The same key with other control-key flags added.
constexpr KeyEventRecord With(KeyEventRecord key, std::uint32_t flags) {
  key.ControlKeyState |= flags;
  return key;
}

class MemoryConsoleTest : public ::testing::Test {
 protected:
  // A console of width × height cells holding fill in attribute 7, whose window is the
  // given rectangle (the whole grid when none) and whose text attribute is textAttr.
  void Open(int width, int height, unsigned char fill = ' ', std::uint8_t textAttr = 7) {
    screen_ = std::make_unique<MemoryScreen>(width, height, fill, 7);
    keyboard_ = std::make_unique<MemoryKeyboard>();
    screen_->SetAttribute(textAttr);
    InstallPlatform(screen_.get(), keyboard_.get(), screen_.get());
    SetUpWindow();
    ScanCode = 0;
    SpecialKey = false;
    DoingNumChars = false;
    DoingNumCode = 0;
    InOutRes = 0;
  }
  void Open(int width, int height, const CellRect& window, unsigned char fill = ' ',
            std::uint8_t textAttr = 7) {
    Open(width, height, fill, textAttr);
    screen_->SetWindow(window);
    SetUpWindow();
  }
  void TearDown() override { InstallPlatform(nullptr, nullptr, nullptr); }

  MemoryScreen& Display() { return *screen_; }
  MemoryKeyboard& Keys() { return *keyboard_; }

  // Draws the bytes as Output's drain function does at a line end.
  void Draw(std::string_view bytes) {
    TextRec t;
    AssignCrt(t);
    Rewrite(t);
    ASSERT_LE(bytes.size(), static_cast<std::size_t>(t.BufSize));
    for (char c : bytes) t.BufPtr[t.BufPos++] = static_cast<unsigned char>(c);
    t.InOutFunc(t);
    EXPECT_EQ(t.BufPos, 0);
  }

  // One line from the line reader, as Input's refill delivers it.
  std::string ReadLine() {
    TextRec t;
    AssignCrt(t);
    Reset(t);
    t.InOutFunc(t);
    EXPECT_EQ(t.BufPos, 0);
    return std::string(reinterpret_cast<const char*>(t.BufPtr), static_cast<std::size_t>(t.BufEnd));
  }

  // A key pressed and released.
  void Press(const KeyEventRecord& key) {
    Keys().PushKey(key);
    KeyEventRecord up = key;
    up.KeyDown = false;
    Keys().PushKey(up);
  }

  Cursor ConsoleCursor() const { return {screen_->CursorX(), screen_->CursorY()}; }

 private:
  std::unique_ptr<MemoryScreen> screen_;
  std::unique_ptr<MemoryKeyboard> keyboard_;
};
