// The pending I/O result: 0 = no error. A failing operation sets it and returns;
// the operations do nothing while it is set, and the I/O check turns it into a stop.
#pragma once

#include <cstdint>

extern std::uint16_t InOutRes;
