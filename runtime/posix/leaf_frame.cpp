// A leaf's frame completed into a record on the faulting stack.
#include "runtime/posix/leaf_frame.h"

#include "runtime/caller_frame.h"
#include "runtime/own_memory.h"

bool GiveLeafFrameItsRecord(std::uintptr_t& frame, std::uintptr_t returnAddress,
                            std::uintptr_t& sp) {
  const FrameRecord* record = RecordOf(reinterpret_cast<FramePointer>(frame));
  std::uintptr_t link = 0;
  // A nonzero word at or below frame cannot be a caller's link, so it counts as a return address
  // and the record as whole; an unreadable slot also leaves frame and sp alone.
  if (!ReadOwnMemory(&record->ReturnAddress, &link, sizeof link) || (link != 0 && link <= frame))
    return true;
  const FrameRecord made{reinterpret_cast<FramePointer>(link),
                         reinterpret_cast<CodePointer>(returnAddress)};
  // Keeping this distance, 16 bytes on riscv64 and 4 on armhf, lets RecordOf(frame) find the copy
  // at sp.
  const std::uintptr_t offset = frame - reinterpret_cast<std::uintptr_t>(record);
  sp -= sizeof made;
  if (!WriteOwnMemory(reinterpret_cast<void*>(sp), &made, sizeof made)) return false;
  frame = sp + offset;
  return true;
}
