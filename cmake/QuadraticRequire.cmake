# What the tests and benchmarks need beyond the compiler, CMake and Ninja. Every requirement
# names the Debian package that supplies it. A missing one is reported at once, and
# quadratic_require_report(), called at the end of the top-level list file, stops the configure
# with one apt-get line for all that are missing, so that a build never fails later for lack of
# a tool, nor runs fewer tests than it should.

# quadratic_require_program(<variable> <program> <debian-package>)
#   Finds <program> and sets the cache entry <variable> to its full path.
function(quadratic_require_program variable program package)
  find_program(${variable} ${program})
  quadratic_require_result("${${variable}}" "the program ${program}" ${package})
endfunction()

# quadratic_require_file(<variable> <file> <debian-package>)
#   Finds the data file <file> (an absolute path) and sets the cache entry <variable> to it.
function(quadratic_require_file variable file package)
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  # A file of the machine that runs the tests, also in a cross build.
  find_file(${variable} ${name} PATHS ${folder} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  quadratic_require_result("${${variable}}" "the file ${file}" ${package})
endfunction()

# quadratic_require_package(<debian-package> <find_package arguments>...)
#   find_package(<arguments>), quietly; its variables and imported targets are then at hand in
#   the calling folder, as after find_package itself.
macro(quadratic_require_package package name)
  find_package(${name} ${ARGN} QUIET)
  quadratic_require_result("${${name}_FOUND}" "the CMake package ${name}" ${package})
endmacro()

# Records that the tests need the package, and reports it missing unless `found` is true.
function(quadratic_require_result found what package)
  if(NOT found)
    message(SEND_ERROR "Missing ${what}: install the Debian package ${package}")
    set_property(GLOBAL APPEND PROPERTY QUADRATIC_MISSING_PACKAGES ${package})
  endif()
  set_property(GLOBAL APPEND PROPERTY QUADRATIC_REQUIRED_PACKAGES ${package})
endfunction()

# Stops the configure if anything is missing, and writes the list of every package required to
# required-packages.txt in the build folder (a test compares it with the README's command).
function(quadratic_require_report)
  get_property(missing GLOBAL PROPERTY QUADRATIC_MISSING_PACKAGES)
  if(missing)
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing " " names)
    message(FATAL_ERROR
      "The tests or benchmarks asked for need Debian packages that are not installed. "
      "Install them with\n  apt-get install ${names}\n"
      "or build the program alone (-DQUADRATIC_TESTS=OFF -DQUADRATIC_BENCH=OFF, the default).")
  endif()
  get_property(required GLOBAL PROPERTY QUADRATIC_REQUIRED_PACKAGES)
  list(REMOVE_DUPLICATES required)
  list(JOIN required "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/required-packages.txt "${lines}\n")
endfunction()
