// What a descriptor is: a terminal, another character device (the null device), or
// anything else (a file, a pipe, a socket, or no open descriptor at all). The file device
// and the choice of the console's backends both ask; each standard descriptor's kind is
// asked of the system once and remembered.
#pragma once

enum class DescriptorKind { Other, Device, Terminal };

DescriptorKind DescriptorKindOf(int fd);
// Whether two descriptors are the same character device (the same terminal).
bool SameDevice(int a, int b);
