// The console module's initialisation: the window, the keyboard state, and the binding
// of Output (and of Input, when there is a keyboard) to the console device; and its
// finalisation.
#include "console/console_startup.h"
#include "console/crt_device.h"
#include "console/keyboard.h"
#include "console/platform/console_platform.h"
#include "console/window.h"
#include "runtime/iocheck.h"
#include "textio/filedevice.h"

namespace {
void WriteOutHeldDrawing() { PlatformScreen().Flush(); }
}  // namespace

void ConsoleStartup() {
  if (!PlatformInstalled()) SelectPlatform();
  SetUpWindow();
  DoingNumChars = false;
  DoingNumCode = 0;
  AssignCrt(Output());
  Rewrite(Output());
  IOCheck();
  Output().Handle = StdOutputHandle;
  // Without a keyboard, Input stays on the file device: a redirected standard input is
  // read as it stands, with no echo and no wait for keys that cannot come. What the
  // screen holds is written out before such a read waits, as before a wait for keys.
  if (!PlatformKeyboard().HasKeyboard()) {
    BeforeInputWait = WriteOutHeldDrawing;
    return;
  }
  AssignCrt(Input());
  Reset(Input());
  IOCheck();
  Input().Handle = StdInputHandle;
}

void ConsoleFinish() {
  WriteOutHeldDrawing();
  IOCheck();
}
