# Formats each of PAGES ("|"-separated, <prefix>/share/man/man1/<program>.1) with groff's
# man macros and every warning on: any warning is a fault. Each page must say where its files
# are and what its exit codes mean, and name every option its program's --help lists.
string(REPLACE "|" ";" PAGES "${PAGES}")
foreach(page ${PAGES})
  execute_process(COMMAND ${GROFF} -man -ww -z ${page} RESULT_VARIABLE rc ERROR_VARIABLE warnings)
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${page}: groff says (${rc}):\n${warnings}")
  endif()
  file(READ ${page} text)
  foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS")
    if(NOT text MATCHES "\n\\.SH \"?${section}\"?\n")
      message(FATAL_ERROR "${page} has no ${section} section")
    endif()
  endforeach()

  get_filename_component(program ${page} NAME_WE)
  execute_process(COMMAND ${BINDIR}/${program} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help
                  ERROR_QUIET TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} --help failed: ${rc}")
  endif()
  string(REPLACE "\\-" "-" plain "${text}")
  string(REGEX MATCHALL "--[a-z][a-z0-9-]*" options "${help}")
  list(REMOVE_DUPLICATES options)
  # Qt's own --help-all (the toolkit's options) is left to Qt's documentation.
  list(REMOVE_ITEM options --help-all)
  foreach(option ${options})
    string(FIND "${plain}" "${option}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${page} does not mention ${option}, which ${program} --help lists")
    endif()
  endforeach()
endforeach()
