// Both sinks write through the one descriptor policy.
#include "console/platform/posix/output_sinks.h"

#include "console/platform/posix/way_out.h"
#include "textio/inoutres.h"
#include "textio/posix/descriptor_io.h"

namespace {
constexpr int OutputFd = 1;
}  // namespace

void WriteToOutput(const char* data, std::size_t n) {
  if (WriteAll(OutputFd, data, n).Done != n) InOutRes = 101;
}

void WriteToTerminal(const char* data, std::size_t n) { WriteTerminal(OutputFd, data, n); }
