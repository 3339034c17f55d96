# Installed as a Unix program is: the program in bin, its manual page (gzipped) in section 1 of
# the man folder, the licence and the changelog in the doc folder under the names Debian gives
# them. `cpack -G DEB` in the build folder makes two Debian packages: quadratic, of the same
# files with the program stripped, and quadratic-dbgsym, of the program's debugging
# information, which addr2line finds by the program's build-id.
include(GNUInstallDirs)

# The maintainer named in the packages and their changelog. Packagers set their own.
set(QUADRATIC_MAINTAINER "The quadratic authors <quadratic@example.org>" CACHE STRING
  "The Debian packages' maintainer, as Name <address>")

find_program(GZIP_PROGRAM gzip REQUIRED)
# -n leaves out the name and time stamp, so the bytes depend on the contents alone.
set(manual_page ${CMAKE_BINARY_DIR}/quadratic.1.gz)
add_custom_command(OUTPUT ${manual_page}
  COMMAND ${GZIP_PROGRAM} -9n < ${CMAKE_SOURCE_DIR}/man/quadratic.1 > ${manual_page}
  DEPENDS ${CMAKE_SOURCE_DIR}/man/quadratic.1 VERBATIM)
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DPACKAGE=quadratic
          -DMAINTAINER=${QUADRATIC_MAINTAINER} -DGZIP=${GZIP_PROGRAM} -DOUTPUT=${changelog}
          -P ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.cmake VERBATIM)

# GNU objcopy and strip: the LLVM ones, which CMake takes for clang, stop on the static program's
# relocation sections. The install script reads the cache's strip.
foreach(tool OBJCOPY STRIP)
  get_filename_component(name "${CMAKE_${tool}}" NAME)
  if(name MATCHES "^llvm-")
    string(TOLOWER ${tool} tool_name)
    find_program(QUADRATIC_GNU_${tool} ${tool_name} REQUIRED)
    set(CMAKE_${tool} ${QUADRATIC_GNU_${tool}} CACHE FILEPATH "GNU ${tool_name}" FORCE)
  endif()
endforeach()

# The debugging information apart, in build-id/.build-id/XX/YYYY.debug, made anew after each link.
set(debug_folder ${CMAKE_BINARY_DIR}/build-id)
target_link_options(quadratic PRIVATE -Wl,--build-id=sha1)
add_custom_command(OUTPUT ${debug_folder}.stamp
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quadratic> -DOBJCOPY=${CMAKE_OBJCOPY}
          -DREADELF=${CMAKE_READELF} -DOUTPUT=${debug_folder}
          -P ${CMAKE_SOURCE_DIR}/cmake/split_debug.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${debug_folder}.stamp
  DEPENDS quadratic ${CMAKE_SOURCE_DIR}/cmake/split_debug.cmake VERBATIM)
add_custom_target(installed_files ALL DEPENDS ${manual_page} ${changelog} ${debug_folder}.stamp)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)
# The folders an install makes have these modes whatever the umask, so the packages do too.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS quadratic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Each package carries the licence and the changelog.
foreach(component program dbgsym)
  if(component STREQUAL "program")
    set(docdir ${CMAKE_INSTALL_DOCDIR})
    set(only_packaged "")
  else()
    set(docdir ${CMAKE_INSTALL_DOCDIR}-dbgsym)
    set(only_packaged EXCLUDE_FROM_ALL)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${docdir} RENAME copyright
    COMPONENT ${component} ${only_packaged})
  install(FILES ${changelog} DESTINATION ${docdir} COMPONENT ${component} ${only_packaged})
endforeach()
# Only in the packages: a plain install keeps the program's debugging information in it, and has
# no use for lintian's overrides.
install(DIRECTORY ${debug_folder}/ DESTINATION lib/debug COMPONENT dbgsym EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME quadratic COMPONENT program EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quadratic)
set(CPACK_PACKAGE_CONTACT "${QUADRATIC_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program dbgsym)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The installed program is stripped; its debugging information is in quadratic-dbgsym.
set(CPACK_STRIP_FILES ON)
# The program is linked statically: it needs no other package. Lintian's warning about that is
# overridden, with the reason, in the package's override file (cmake/lintian-overrides).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME quadratic)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION math)
string(CONCAT CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "solve a quadratic equation typed at the console\n"
  "quadratic asks in Russian for the coefficients A, B and C of\n"
  "A*x^2 + B*x + C = 0, tells which of six outcomes the equation falls into\n"
  "and writes its real roots, computed in 80-bit extended precision. It runs\n"
  "in any terminal and with redirected input and output.")
set(CPACK_DEBIAN_DBGSYM_PACKAGE_NAME quadratic-dbgsym)
set(CPACK_DEBIAN_DBGSYM_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_DBGSYM_PACKAGE_DEPENDS "quadratic (= ${PROJECT_VERSION})")
string(CONCAT CPACK_COMPONENT_DBGSYM_DESCRIPTION
  "debug symbols for quadratic\n"
  "The debugging information of /usr/bin/quadratic, found by its build-id,\n"
  "with which addr2line turns the addresses of a run-time error report into\n"
  "functions and source lines.")
include(CPack)
