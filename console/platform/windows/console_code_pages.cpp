// The console's output code page.
#include "console/platform/windows/console_code_pages.h"

#include <windows.h>

std::uint32_t ConsoleCodePages::GetOutputCP() { return GetConsoleOutputCP(); }

// The setting belongs to the console, so it outlasts this object.
void ConsoleCodePages::SetOutputCP(std::uint32_t codePage) { SetConsoleOutputCP(codePage); }
