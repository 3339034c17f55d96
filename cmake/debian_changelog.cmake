# Writes the Debian changelog of the package, gzipped, from CHANGELOG.md: each release heading
# `## VERSION (YYYY-MM-DD)` becomes an entry, each `- ` item a `  * ` item, its continuation
# lines indented to match, and the trailer line carries MAINTAINER and the release's date at
# midnight UTC, so the file depends on nothing but its inputs.
#   cmake -DCHANGELOG=... -DPACKAGE=... -DMAINTAINER=... -DGZIP=... -DOUTPUT=... -P debian_changelog.cmake

# The day of the week of a date, as Debian's date form names it (Zeller's congruence).
function(weekday year month day result)
  if(month LESS 3)
    math(EXPR month "${month} + 12")
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR k "${year} % 100")
  math(EXPR j "${year} / 100")
  math(EXPR h "(${day} + (13 * (${month} + 1)) / 5 + ${k} + ${k} / 4 + ${j} / 4 + 5 * ${j}) % 7")
  set(names Sat Sun Mon Tue Wed Thu Fri)
  list(GET names ${h} name)
  set(${result} ${name} PARENT_SCOPE)
endfunction()

function(trailer year month day result)
  weekday(${year} ${month} ${day} name)
  math(EXPR m "${month} - 1")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET months ${m} month_name)
  set(${result} "\n -- ${MAINTAINER}  ${name}, ${day} ${month_name} ${year} 00:00:00 +0000\n"
      PARENT_SCOPE)
endfunction()

file(STRINGS ${CHANGELOG} lines)
set(text "")
set(pending "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    string(APPEND text "${pending}")
    if(text)
      string(APPEND text "\n")
    endif()
    string(APPEND text "${PACKAGE} (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    trailer(${CMAKE_MATCH_2} ${month} ${day} pending)
  elseif(pending AND line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(pending AND line MATCHES "^  (.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT pending)
  message(FATAL_ERROR "${CHANGELOG} has no release heading `## VERSION (YYYY-MM-DD)`")
endif()
string(APPEND text "${pending}")

get_filename_component(plain ${OUTPUT} NAME_WLE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/${plain} "${text}")
execute_process(COMMAND ${GZIP} -9nf ${folder}/${plain} COMMAND_ERROR_IS_FATAL ANY)
