# Installed as a Unix program is: the program in bin, its manual page in section 1 of the man
# folder; `cpack -G DEB` in the build folder makes a Debian package of the same files.
include(GNUInstallDirs)
install(TARGETS quadratic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/man/quadratic.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quadratic)
set(CPACK_PACKAGE_CONTACT "quadratic developers <quadratic@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solve a quadratic equation typed at the console")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "quadratic asks in Russian for the coefficients A, B and C of A*x^2 + B*x + C = 0, tells\n"
  "which of six outcomes the equation falls into and writes its real roots, computed in\n"
  "80-bit extended precision. It runs in any terminal and with redirected input and output.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The program is linked statically: it needs no other package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
include(CPack)
