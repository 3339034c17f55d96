// The console platform: the only way the console code reaches screen and keyboard. It is
// a screen side that follows standard output, a keyboard side that follows standard
// input, each chosen on its own, and the code pages.
#pragma once

#include "console/platform/code_pages.h"
#include "console/platform/keyboard_side.h"
#include "console/platform/screen_side.h"

// The backend in use.
ScreenSide& PlatformScreen();
KeyboardSide& PlatformKeyboard();
CodePages& PlatformCodePages();
// Tests install their own before the console starts, and nulls afterwards.
void InstallPlatform(ScreenSide* screen, KeyboardSide* keyboard, CodePages* codePages);
bool PlatformInstalled();
// Installs the backend for what standard input and output are (terminal or not);
// called once by the console start-up when no backend has been installed.
void SelectPlatform();
