// The console backend in use.
#include "console/platform/console_platform.h"

namespace {
ScreenSide* Screen = nullptr;
KeyboardSide* Keyboard = nullptr;
CodePages* Pages = nullptr;
}  // namespace

// The pointer is dereferenced without a check, so InstallPlatform must have stored a non-null
// screen first; the two getters below need the same.
ScreenSide& PlatformScreen() { return *Screen; }

KeyboardSide& PlatformKeyboard() { return *Keyboard; }

CodePages& PlatformCodePages() { return *Pages; }

void InstallPlatform(ScreenSide* screen, KeyboardSide* keyboard, CodePages* codePages) {
  Screen = screen;
  Keyboard = keyboard;
  Pages = codePages;
}

// Only the screen pointer decides.
bool PlatformInstalled() { return Screen != nullptr; }
