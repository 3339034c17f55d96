// The console's output code page.
#include "console/platform/windows/windows_console.h"

#include <windows.h>

std::uint32_t WindowsConsole::GetOutputCP() { return GetConsoleOutputCP(); }

void WindowsConsole::SetOutputCP(std::uint32_t codePage) { SetConsoleOutputCP(codePage); }
