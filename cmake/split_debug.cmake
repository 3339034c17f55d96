# Run after the program's link: copies its debugging information to
# OUTPUT/.build-id/XX/YYYY.debug, named by the program's build-id as the debuggers and addr2line
# look it up under /usr/lib/debug, so that the installed program can be stripped.
#   cmake -DPROGRAM=... -DOBJCOPY=... -DREADELF=... -DOUTPUT=... -P split_debug.cmake
execute_process(COMMAND ${READELF} -n ${PROGRAM} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${PROGRAM} has no build-id")
endif()
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/.build-id/${CMAKE_MATCH_1})
execute_process(
  COMMAND ${OBJCOPY} --only-keep-debug ${PROGRAM} ${OUTPUT}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug
  COMMAND_ERROR_IS_FATAL ANY)
