// A C++ exception that nothing catches ends the process as the C++ library's own handler
// ends it, once what the program changed outside (the terminal) is put back: a report on
// standard error, then abort. The library's handler also names the exception's type,
// demangled, which links the library's demangler, 37 KB of code that every start would map;
// this one names the exception by its what() alone. The program throws nothing of its own:
// what can arrive here is the library's, std::bad_alloc and the like.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>

#include "runtime/put_back.h"

namespace {
void Say(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    // Windows' write counts in an unsigned int; the texts here are a few bytes long.
    const ssize_t n = write(STDERR_FILENO, text, static_cast<unsigned>(left));
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}
}  // namespace

#if defined(__GLIBCXX__)
// The library's default handler, replaced by the program's own definition.
void __gnu_cxx::__verbose_terminate_handler() {
  static bool terminating = false;
  if (terminating) {
    Say("terminate called recursively\n");
    std::abort();
  }
  terminating = true;
  PutBackBeforeEnd();
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      Say("terminate called after throwing an exception\n  what():  ");
      Say(e.what());
      Say("\n");
    } catch (...) {
      Say("terminate called after throwing an exception\n");
    }
  } else {
    Say("terminate called without an active exception\n");
  }
  std::abort();
}
#endif
