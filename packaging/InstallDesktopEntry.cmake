# Runs at install time, when the prefix is final (`cmake --install --prefix` included): writes the
# desktop entry with the launcher's installed path and installs it (DESTDIR honoured).
include(${ORVANTEL_PACKAGING_DIR}/DesktopEntry.cmake)
string(MD5 prefix_key "${CMAKE_INSTALL_PREFIX}")
set(staged "${ORVANTEL_PACKAGING_STAGING}/${prefix_key}/orvantel.desktop")
orvantel_desktop_entry("${ORVANTEL_PACKAGING_DIR}/orvantel.desktop.in" "${staged}" "${CMAKE_INSTALL_PREFIX}/bin/orvantel")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${staged}")
