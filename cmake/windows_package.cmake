# The Windows download: cpack in build-windows/ makes tavro-2.0-windows-x64.zip with tavro.scr,
# its help document beside it and a short install note, all at the top of the archive.
install(TARGETS tavro_scr RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/tavroscr.html DESTINATION .)
# Notepad on older Windows shows line feeds alone as one long line.
file(READ ${PROJECT_SOURCE_DIR}/data/windows/install.txt install_note)
string(REPLACE "\n" "\r\n" install_note "${install_note}")
file(WRITE ${CMAKE_BINARY_DIR}/install.txt "${install_note}")
install(FILES ${CMAKE_BINARY_DIR}/install.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tavro-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tavro, a 3D text screen saver")
include(CPack)
