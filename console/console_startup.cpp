// The console module's initialisation: the window, the keyboard state, and the binding
// of Output (and of Input, when there is a keyboard) to the console device.
#include "console/console.h"
#include "console/crt_device.h"
#include "console/keyboard.h"
#include "console/platform/console_platform.h"
#include "console/window.h"
#include "runtime/iocheck.h"
#include "textio/filedevice.h"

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
  // read as it stands, with no echo and no wait for keys that cannot come.
  if (!PlatformKeyboard().HasKeyboard()) return;
  AssignCrt(Input());
  Reset(Input());
  IOCheck();
  Input().Handle = StdInputHandle;
}
