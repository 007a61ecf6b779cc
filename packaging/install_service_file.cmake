# Run by `cmake --install`: writes the broker's D-Bus service file with Exec naming the
# qelbridge installed under this install's prefix, and installs it into the bus's service folder.
set(QELBRIDGE_EXEC "${CMAKE_INSTALL_PREFIX}/${QELBRIDGE_INSTALLED_BINDIR}/qelbridge")
# The bus splits Exec as a shell does: single-quote a path that would not survive that.
if(NOT QELBRIDGE_EXEC MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "'" "'\\''" QELBRIDGE_EXEC "${QELBRIDGE_EXEC}")
  set(QELBRIDGE_EXEC "'${QELBRIDGE_EXEC}'")
endif()
configure_file("${QELBRIDGE_SERVICE_TEMPLATE}"
               "${QELBRIDGE_SERVICE_WORK_DIR}/org.qelbridge.QelBridge.service" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${QELBRIDGE_INSTALLED_DATADIR}/dbus-1/services"
     TYPE FILE FILES "${QELBRIDGE_SERVICE_WORK_DIR}/org.qelbridge.QelBridge.service")
