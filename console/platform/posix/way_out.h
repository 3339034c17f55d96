// The way out of the process. Once it has begun (at exit, or in the handler of a signal that
// ends the process), the writes that put the terminal back and the wait for its last answers
// end by one deadline, so that a terminal that has stopped reading cannot hold the process:
// what it does not take by then is dropped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/posix/descriptor_io.h"

// Begins the way out, or brings its end nearer: it ends within budgetMs from now at the
// latest. Async-signal-safe.
void BeginWayOut(int budgetMs);
// When the way out ends; the largest value while it has not begun.
std::int64_t WayOutDeadline();

// Writes to a terminal: every byte, however long it takes, until the way out has begun;
// from then on only what the terminal takes by the deadline, on a description of the
// terminal of its own that does not wait, so that the one the shell shares keeps its flags.
// Async-signal-safe.
Transfer WriteTerminal(int fd, const void* data, std::size_t n);
