// A processor fault played by the probe: the scenario, its run-time error and the function
// in which the fault lies. Each processor adds its own cases to the generic ones.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

struct FaultCase {
  const char* Scenario;
  unsigned Number;
  const char* Function;
};

inline void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Scenario; }

class Fault : public testing::TestWithParam<FaultCase> {};
