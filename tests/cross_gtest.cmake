# A cross build compiles GoogleTest for its processor from the sources that Debian ships
# (/usr/src/googletest), and runs every test program under the emulator of its toolchain, or
# natively where the target runs here.
if(NOT CROSS_RUNS_NATIVELY)
  quadratic_require_result("${CMAKE_CROSSCOMPILING_EMULATOR}" "the emulator of the toolchain" qemu-user)
endif()
set(QUADRATIC_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
if(EXISTS ${QUADRATIC_GTEST_SOURCE_DIR}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QUADRATIC_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own code is compiled with its own warnings, not with this project's.
  foreach(target gtest gtest_main gmock gmock_main)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "")
  endforeach()
  set(QUADRATIC_GTEST_SOURCES_FOUND TRUE)
endif()
quadratic_require_result("${QUADRATIC_GTEST_SOURCES_FOUND}" "GoogleTest's sources in ${QUADRATIC_GTEST_SOURCE_DIR}" googletest)
