// Where the screen sides' bytes go on a POSIX system: standard output.
#pragma once

#include <cstddef>

// The stream screen's sink. Text that cannot reach a redirected output (a closed pipe, a
// full disk, a file-size limit) is a failed write, as on the file device: the next I/O
// check stops the program with 101, instead of a run that ends with 0 as if everything
// had been written.
void WriteToOutput(const char* data, std::size_t n);

// The terminal screen's sink. The terminal shows what reaches it; a write it refuses is
// drawing lost, not a result of the program's I/O; on the way out, so is what it does not
// take in time.
void WriteToTerminal(const char* data, std::size_t n);
