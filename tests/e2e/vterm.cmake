# libvterm as the terminal of the harness's tests (native build only): the shim that
# Python loads, and the program that runs a command as a job of its own.
quadratic_require_file(VTERM_HEADER /usr/include/vterm.h libvterm-dev)
find_library(VTERM_LIBRARY vterm)
quadratic_require_result("${VTERM_LIBRARY}" "the library libvterm" libvterm-dev)

if(VTERM_HEADER AND VTERM_LIBRARY)
  add_library(vterm_shim MODULE ${CMAKE_CURRENT_LIST_DIR}/vterm_shim.c)
  target_link_libraries(vterm_shim PRIVATE ${VTERM_LIBRARY})
  set_target_properties(vterm_shim PROPERTIES PREFIX lib OUTPUT_NAME vterm_shim C_STANDARD 11)
  set(QUADRATIC_VTERM_SHIM $<TARGET_FILE:vterm_shim>)
endif()

add_executable(vterm_foreground ${CMAKE_CURRENT_LIST_DIR}/foreground.c)
set_target_properties(vterm_foreground PROPERTIES OUTPUT_NAME foreground C_STANDARD 11)
set(QUADRATIC_VTERM_FOREGROUND $<TARGET_FILE:vterm_foreground>)
