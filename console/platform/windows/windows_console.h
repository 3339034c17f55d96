// The console platform on Windows: the screen side is the console when standard output is
// one and the stream otherwise; the keys come from the console of standard input.
#pragma once

#include <cstdint>

#include "console/platform/split_console.h"

class WindowsConsole final : public SplitConsole {
 public:
  using SplitConsole::SplitConsole;

  std::uint32_t GetOutputCP() override;
  void SetOutputCP(std::uint32_t codePage) override;
  // The texts' own code page, 866, stands in for the system's ANSI code page: the writer
  // and the line reader set it as the output code page while they run, so the console
  // shows the texts as the Cyrillic they are.
  std::uint32_t GetACP() override { return TextCodePage; }

 private:
  static constexpr std::uint32_t TextCodePage = 866;
};
