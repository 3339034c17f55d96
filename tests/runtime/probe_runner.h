// Runs the probe program with one scenario and collects what it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

struct ProbeRun {
  std::string Out;  // standard output; on a terminal, everything the terminal received
  std::string Err;  // standard error; empty on a terminal
  int Status = 0;   // the wait status
};

// Standard input /dev/null, standard output and error pipes.
ProbeRun RunProbe(const std::string& scenario);
// Standard input, output and error on a raw pseudo-terminal; the error channel discarded.
ProbeRun RunProbeOnTerminal(const std::string& scenario);

// The exit code, or -1 when the process did not exit.
int ExitCodeOf(const ProbeRun& run);
// The signal that ended the process, or 0.
int SignalOf(const ProbeRun& run);

// The report in the output: its number, the address of its first line and the address of
// every backtrace line, as 8-digit texts.
struct ParsedReport {
  bool Found = false;
  bool WellFormed = false;  // CR LF line ends, every line in its form, the empty line last
  unsigned Number = 0;
  std::string Address;
  std::vector<std::string> Trace;
};
ParsedReport ParseReport(const std::string& output);

// Exactly count upper-case hexadecimal digits.
bool IsHexDigits(const std::string& text, std::size_t count);

// The place of the call that a return address returns from: the address before it, since a
// call may be the last instruction of its caller.
std::string CallPlace(const std::string& returnAddress);

// The function that addr2line finds at the address in the probe; empty when it cannot tell.
std::string FunctionAt(const std::string& address);
bool HaveAddr2Line();
