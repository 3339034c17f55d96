// fstat tells a character device; only a character device can be a terminal, and only
// there are the terminal's modes asked for. The standard descriptors are never closed
// or replaced while the program runs, so what they are is asked once; any other
// descriptor is asked every time, since its number may be reused.
#include "textio/posix/descriptor_kind.h"

#include <sys/stat.h>

#include "textio/posix/posix_calls.h"

namespace {
struct Known {
  bool Asked = false;
  DescriptorKind Kind = DescriptorKind::Other;
  dev_t Device = 0;
};

constexpr int StandardCount = 3;
Known Standard[StandardCount];

Known Ask(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return {true, DescriptorKind::Other, 0};
  termios modes{};
  const bool terminal = Posix.GetAttributes(fd, &modes) == 0;
  return {true, terminal ? DescriptorKind::Terminal : DescriptorKind::Device, st.st_rdev};
}

Known Look(int fd) {
  if (fd < 0 || fd >= StandardCount) return Ask(fd);
  if (!Standard[fd].Asked) Standard[fd] = Ask(fd);
  return Standard[fd];
}
}  // namespace

DescriptorKind DescriptorKindOf(int fd) { return Look(fd).Kind; }

bool SameDevice(int a, int b) {
  const Known x = Look(a);
  const Known y = Look(b);
  return x.Kind != DescriptorKind::Other && y.Kind != DescriptorKind::Other && x.Device == y.Device;
}
