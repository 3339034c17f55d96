// AssignCrt and the device functions that bind a channel to the console.
#include "console/crt_device.h"

#include "console/line_reader.h"
#include "console/writer.h"

void AssignCrt(TextRec& t) {
  Assign(t, ShortString());
  t.OpenFunc = CrtOpen;
}

void CrtOpen(TextRec& t) {
  if (t.Mode == ModeOutput) {
    t.InOutFunc = CrtWrite;
    t.FlushFunc = CrtWrite;
  } else {
    t.Mode = ModeInput;
    t.InOutFunc = CrtRead;
    t.FlushFunc = CrtReturn;
  }
  t.CloseFunc = CrtClose;
}

void CrtReturn(TextRec&) {}

void CrtClose(TextRec& t) { t.Mode = ModeClosed; }
