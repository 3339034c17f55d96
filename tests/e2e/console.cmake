# The console device in a real terminal: a probe program on it and its tests in tmux and
# libvterm.
add_executable(console_probe ${CMAKE_CURRENT_LIST_DIR}/console_probe.cpp)
target_link_libraries(console_probe PRIVATE runtime_entry console runtime textio)
set_target_properties(console_probe PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_compile_options(console_probe PRIVATE -fno-pie)
target_link_options(console_probe PRIVATE -no-pie)

add_test(NAME e2e.console_terminal
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/console_terminal_test.py)
set_tests_properties(e2e.console_terminal PROPERTIES LABELS e2e TIMEOUT 600
  ENVIRONMENT "CONSOLE_PROBE=$<TARGET_FILE:console_probe>;QUADRATIC_EMULATOR=${QUADRATIC_EMULATOR};VTERM_SHIM=${QUADRATIC_VTERM_SHIM};PYTHONDONTWRITEBYTECODE=1")
