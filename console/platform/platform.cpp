// The console backend in use.
#include "console/platform/console_platform.h"

namespace {
ConsolePlatform* Installed = nullptr;
}  // namespace

ConsolePlatform& Platform() { return *Installed; }

void SetPlatform(ConsolePlatform* platform) { Installed = platform; }

bool PlatformInstalled() { return Installed != nullptr; }
