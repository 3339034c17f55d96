// The code pages of a backend without a console of the system (terminal, stream): the
// cells hold code page 866 bytes and the backends show them as the characters of that
// code page, so the ANSI code page is 866 and the output code page is only remembered.
#pragma once

#include <cstdint>

#include "console/platform/code_pages.h"

class TextCodePages final : public CodePages {
 public:
  static constexpr std::uint32_t CodePage = 866;

  std::uint32_t GetOutputCP() override { return outputCP_; }
  void SetOutputCP(std::uint32_t codePage) override { outputCP_ = codePage; }
  std::uint32_t GetACP() override { return CodePage; }

 private:
  std::uint32_t outputCP_ = CodePage;
};
