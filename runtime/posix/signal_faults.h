// Which run-time error a fault signal stands for.
#pragma once

#include <cstdint>

struct FaultMapping {
  std::uint8_t Number;  // 0: not a fault that becomes a run-time error
  bool ResetFPU;        // clear the x87 exception flags before the stop
};

// The signal and its si_code; only signals raised by the processor through the kernel map.
FaultMapping MapSignalFault(int signal, int code);
