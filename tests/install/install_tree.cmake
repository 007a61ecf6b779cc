# Installs BUILD_DIR into a fresh PREFIX and checks that every file of EXPECTED ("|"-separated,
# relative to PREFIX) is there, the programs executable, that the broker's service file starts
# the installed broker, and that the icon rendered for icon themes is 48 px square.

string(REPLACE "|" ";" EXPECTED "${EXPECTED}")
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(missing)
foreach(file ${EXPECTED})
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
foreach(file ${EXPECTED})
  if(file MATCHES "^${BINDIR}/")
    execute_process(COMMAND test -x ${PREFIX}/${file} RESULT_VARIABLE not_executable)
    if(not_executable)
      message(FATAL_ERROR "${file} is not executable")
    endif()
  endif()
endforeach()

file(READ ${PREFIX}/share/dbus-1/services/org.qelbridge.QelBridge.service service)
set(wanted "[D-BUS Service]\nName=org.qelbridge.QelBridge\nExec=${PREFIX}/${BINDIR}/qelbridge\n")
if(NOT service STREQUAL wanted)
  message(FATAL_ERROR "service file reads\n${service}\ninstead of\n${wanted}")
endif()

# PNG: 8-byte signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
file(READ ${PREFIX}/share/icons/hicolor/48x48/apps/org.tarvoplot.TarvoPlot.png png
     LIMIT 24 HEX)
if(NOT png MATCHES "^89504e470d0a1a0a0000000d494844520000003000000030$")
  message(FATAL_ERROR "the 48x48 icon is not a 48 by 48 PNG: ${png}")
endif()
