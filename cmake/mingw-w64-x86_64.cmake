# Cross-build for 64-bit Windows with mingw-w64 (the posix threading flavour of GCC).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIX x86_64-w64-mingw32)
set(MINGW_EXTRA_LINKER_FLAGS -Wl,--disable-high-entropy-va)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
