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
// procedure writes "fpu flags ", the extended arithmetic's flags and the processor's own,
// each as two hexadecimal digits, "00 00" for none.
void WatchFloatingPointFlags();

// The processor's own part (probe/<processor>.cpp):
// the exception flags of the processor's floating-point unit (beside the extended
// arithmetic) that are set;
std::uint32_t ProcessorFloatingPointFlags();
// its modes after start-up, written to StdOut after the extended control word;
void WriteProcessorFloatingPointModes();
// its own scenarios, among them "illegal", an illegal instruction in IllegalInstruction.
std::span<const Scenario> ProcessorScenarios();
