// Moving bytes into an output channel's buffer, draining it through InOutFunc each time it is full.
#include <cstring>

#include "textio/write.h"

namespace {

// The drain loop of WriteBuffer and WriteBlanks; put(destination, offset, count) fills count
// bytes of the text from offset on. InOutFunc always leaves BufPos at 0, also when it fails,
// and InOutRes is not looked at: a write that has begun goes on to its end.
template <typename Put>
void FillBuffer(TextRec& t, std::int32_t count, Put put) {
  std::int32_t done = 0;
  std::int32_t room = t.BufSize - t.BufPos;
  while (count > room) {
    put(t.BufPtr + t.BufPos, done, room);
    t.BufPos += room;
    done += room;
    count -= room;
    t.InOutFunc(t);
    room = t.BufSize - t.BufPos;
  }
  if (count <= 0) return;
  put(t.BufPtr + t.BufPos, done, count);
  t.BufPos += count;
}

}  // namespace

void WriteBuffer(TextRec& t, const unsigned char* bytes, std::int32_t count) {
  FillBuffer(t, count, [bytes](unsigned char* to, std::int32_t from, std::int32_t n) {
    std::memcpy(to, bytes + from, static_cast<std::size_t>(n));
  });
}

void WriteBlanks(TextRec& t, std::int32_t count) {
  FillBuffer(t, count, [](unsigned char* to, std::int32_t, std::int32_t n) {
    std::memset(to, ' ', static_cast<std::size_t>(n));
  });
}
