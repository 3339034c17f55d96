// The fault handlers of the process: signal handlers on POSIX, the unhandled-exception
// filter on Windows. Each records the fault for JumpToHandleErrorFrame.
#pragma once

void Install_Exception_Handlers();
void Remove_Exception_Handlers();
