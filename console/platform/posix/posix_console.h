// The console platform on a POSIX system: a terminal or stream screen and a terminal
// keyboard or none. Code pages are 866 throughout: the cells hold code page 866 bytes and
// the backends show them as the characters of that code page.
#pragma once

#include <cstdint>

#include "console/platform/split_console.h"

class PosixConsole final : public SplitConsole {
 public:
  static constexpr std::uint32_t CodePage = 866;

  using SplitConsole::SplitConsole;

  std::uint32_t GetOutputCP() override { return outputCP_; }
  void SetOutputCP(std::uint32_t codePage) override { outputCP_ = codePage; }
  std::uint32_t GetACP() override { return CodePage; }

 private:
  std::uint32_t outputCP_ = CodePage;
};
