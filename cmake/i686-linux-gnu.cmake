# Cross-build for Linux on i386 (g++-i686-linux-gnu). The programs run natively on an
# x86-64 kernel with IA-32 emulation: qemu-i386 does not trap unmasked x87 exceptions.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CROSS_TRIPLE i686-linux-gnu)
set(CROSS_RUNS_NATIVELY ON)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
