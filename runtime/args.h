// The command line as the entry point received it. The program itself reads none.
#pragma once

#include <cstdint>

extern std::int32_t ArgC;
extern char** ArgV;
