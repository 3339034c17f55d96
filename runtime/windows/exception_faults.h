// Which run-time error an exception status code stands for.
#pragma once

#include <cstdint>

struct ExceptionFault {
  std::uint8_t Number;  // the run-time error
  bool ResetFPU;        // clear the x87 exception flags before the stop
};

// The fault table by status code. The two codes that can resume without an error
// (illegal instruction during the SSE trial, an access violation by a prefetch) map here
// as they do otherwise; the filter decides those cases before it asks.
ExceptionFault MapExceptionCode(std::uint32_t code);
