// The code pages of the console platform: the output code page, which the writer and the
// line reader set while they run, and the ANSI code page they set it to.
#pragma once

#include <cstdint>

class CodePages {
 public:
  virtual ~CodePages() = default;

  virtual std::uint32_t GetOutputCP() = 0;
  virtual void SetOutputCP(std::uint32_t codePage) = 0;
  virtual std::uint32_t GetACP() = 0;
};
