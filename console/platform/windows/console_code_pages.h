// The code pages on the Windows console: the output code page is the console's own.
#pragma once

#include <cstdint>

#include "console/platform/code_pages.h"

class ConsoleCodePages final : public CodePages {
 public:
  std::uint32_t GetOutputCP() override;
  void SetOutputCP(std::uint32_t codePage) override;
  // The texts' own code page, 866, stands in for the system's ANSI code page: the writer
  // and the line reader set it as the output code page while they run, so the console
  // shows the texts as the Cyrillic they are.
  std::uint32_t GetACP() override { return TextCodePage; }

 private:
  static constexpr std::uint32_t TextCodePage = 866;
};
