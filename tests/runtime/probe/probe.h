// What the probe's scenarios share: writing to the channels, the scenario entries, and the
// part each processor has of its own (probe/<processor>.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "textio/textrec.h"

#define PROBE_STEP __attribute__((noinline))

struct Scenario {
  std::string_view Name;
  void (*Play)();
};

void Say(TextRec& t, std::string_view text);
void SayLine(TextRec& t, std::string_view text);
void SayHex(TextRec& t, std::uint32_t value, int digits);

// Termination after a fault must find no floating-point exception flag pending: an exit
// procedure writes "fpu flags " and the pending flags in hexadecimal, 0000 for none.
void WatchFloatingPointFlags();

// The processor's floating-point exception flags that are set, as one value.
std::uint32_t PendingFloatingPointFlags();

// The processor's own scenarios: at least "illegal" (an illegal instruction in
// IllegalInstruction) and "fpmodes" (the floating-point modes after start-up).
std::span<const Scenario> ProcessorScenarios();
