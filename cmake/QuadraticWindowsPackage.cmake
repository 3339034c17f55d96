# The Windows program's packages, made by `cpack` in the build folder: a zip,
# quadratic-VERSION-win64.zip (win32 for the 32-bit program), of the program, the licence and a
# short text on running it and reading a report, and an NSIS installer of the same files,
# quadratic-VERSION-win64.exe, that installs them and an uninstaller. One definition for every
# Windows architecture: the processor names the files.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(QUADRATIC_WINDOWS_ARCHITECTURE win64)
  set(QUADRATIC_WINDOWS_NAME "64-bit Windows")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(QUADRATIC_NSIS_TARGET amd64-unicode)
else()
  set(QUADRATIC_WINDOWS_ARCHITECTURE win32)
  set(QUADRATIC_WINDOWS_NAME "32-bit Windows (and 64-bit Windows, which runs it too)")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
  set(QUADRATIC_NSIS_TARGET x86-unicode)
endif()
get_filename_component(QUADRATIC_WINDOWS_ADDR2LINE ${CMAKE_ADDR2LINE} NAME)

# Windows' own line ends in the texts.
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows-readme.txt ${CMAKE_BINARY_DIR}/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS quadratic RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME quadratic)
set(CPACK_PACKAGE_VENDOR "The quadratic authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solve a quadratic equation typed at the console")
set(CPACK_PACKAGE_FILE_NAME quadratic-${PROJECT_VERSION}-${QUADRATIC_WINDOWS_ARCHITECTURE})
set(CPACK_PACKAGE_INSTALL_DIRECTORY quadratic)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt)
set(CPACK_NSIS_DISPLAY_NAME "quadratic ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "quadratic ${PROJECT_VERSION}")
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# The installer is a program of the same architecture as the program it installs; it keeps no
# file times, so that two builds give the same installer.
set(CPACK_NSIS_DEFINES "Target ${QUADRATIC_NSIS_TARGET}\nSetDateSave off")
# An installer that is run again removes the installed copy first.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_in_utc.cmake)
include(CPack)
