// Is_Prefetch: the instruction bytes behind any prefixes.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "runtime/is_prefetch.h"

namespace {

TEST(IsPrefetchUnreadable, IsFalse) {
  EXPECT_FALSE(Is_Prefetch(nullptr));
  const long page = sysconf(_SC_PAGESIZE);
  // PROT_NONE reserves a page that no load may read, so fetching an instruction byte from it
  // faults.
  void* area =
      mmap(nullptr, static_cast<std::size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // A failed mmap returns MAP_FAILED, not null, so going on would test an address never mapped.
  ASSERT_NE(area, MAP_FAILED);
  EXPECT_FALSE(Is_Prefetch(area));
  munmap(area, static_cast<std::size_t>(page));
}

}  // namespace
