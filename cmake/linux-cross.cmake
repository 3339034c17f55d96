# Cross-build for Linux on another processor with Debian's cross compiler for
# CROSS_TRIPLE; the built programs run under qemu-user (CROSS_QEMU), or natively.
# Included by the toolchain file of each processor.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program static and position-dependent: qemu runs it without the target's shared
# libraries, and its code addresses fit the error report's 8 hexadecimal digits.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
set(CMAKE_C_FLAGS_INIT "-fno-pie")
set(CMAKE_CXX_FLAGS_INIT "-fno-pie")

# Tests and the programs they start run through the emulator, unless the target runs here
# (CROSS_RUNS_NATIVELY). The tests' configuration stops with the package's name when it is
# missing.
if(NOT CROSS_RUNS_NATIVELY)
  find_program(CROSS_QEMU_PATH ${CROSS_QEMU} PATHS /usr/bin NO_CMAKE_FIND_ROOT_PATH)
  if(CROSS_QEMU_PATH)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_QEMU_PATH})
  endif()
endif()
