# Cross-build for Windows with mingw-w64 for MINGW_PREFIX (the posix threading flavour of
# GCC). Included by the toolchain file of each processor.
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable: no DLL of the compiler's run-time beside it.
# The image is loaded at a fixed base below 4 GiB, so that the code addresses of the
# error report fit its 8 hexadecimal digits and can be looked up with addr2line (a 64-bit
# image also keeps from high addresses; a 32-bit one has none). The linker leaves its time
# stamp out of the image's header, so that two builds give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--image-base=0x400000 -Wl,--disable-dynamicbase -Wl,--no-insert-timestamp ${MINGW_EXTRA_LINKER_FLAGS}")
