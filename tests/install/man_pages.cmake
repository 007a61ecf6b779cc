# Formats each of PAGES with groff's man macros and every warning on: any warning is a fault,
# and each page must say where its files are and what its exit codes mean.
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
endforeach()
