// Is_Prefetch: the instruction bytes behind any prefixes.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "runtime/is_prefetch.h"

namespace {

struct PrefetchCase {
  std::vector<unsigned char> Bytes;
  bool Expected;
};

void PrintTo(const PrefetchCase& c, std::ostream* os) {
  for (const unsigned char byte : c.Bytes) *os << std::hex << std::uppercase << static_cast<int>(byte) << ' ';
}

class IsPrefetch : public testing::TestWithParam<PrefetchCase> {};

TEST_P(IsPrefetch, ScansPrefixesThenTheOpcode) {
  std::array<unsigned char, 32> code{};
  code.fill(0x90);
  const auto& bytes = GetParam().Bytes;
  std::copy(bytes.begin(), bytes.end(), code.begin());
  EXPECT_EQ(Is_Prefetch(code.data()), GetParam().Expected);
}

std::vector<unsigned char> Prefixed(int count, std::vector<unsigned char> tail) {
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count), 0x3E);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IsPrefetch,
    testing::Values(PrefetchCase{{0x0F, 0x18, 0x00}, true},        // prefetchnta
                    PrefetchCase{{0x0F, 0x0D, 0x08}, true},        // prefetchw
                    PrefetchCase{{0x26, 0x2E, 0x36, 0x3E, 0x0F, 0x18}, true},
                    PrefetchCase{{0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3, 0x0F, 0x0D}, true},
                    PrefetchCase{{0x0F, 0x28, 0xC0}, false},       // another two-byte opcode
                    PrefetchCase{{0x8B, 0x00}, false},             // an ordinary load
                    PrefetchCase{{0x48, 0x0F, 0x18}, false},       // REX is no prefix here
                    PrefetchCase{{0x18}, false},
                    PrefetchCase{Prefixed(14, {0x0F, 0x18}), true},  // the opcode is the 15th byte
                    PrefetchCase{Prefixed(15, {0x0F, 0x18}), false}  // past the 15 bytes scanned
                    ));

TEST(IsPrefetchUnreadable, IsFalse) {
  EXPECT_FALSE(Is_Prefetch(nullptr));
  const long page = sysconf(_SC_PAGESIZE);
  void* area = mmap(nullptr, static_cast<std::size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  EXPECT_FALSE(Is_Prefetch(area));
  munmap(area, static_cast<std::size_t>(page));
}

}  // namespace
