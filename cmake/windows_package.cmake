# The Windows download: cpack in build-windows/ makes tavro-2.0-windows-x64.zip with tavro.scr
# (without its debug sections), its Windows help document and the licence beside it, and a
# short install note, all at the top of the archive.
install(TARGETS tavro_scr RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/windows/tavroscr.html DESTINATION .)
# Notepad on older Windows shows line feeds alone as one long line.
configure_file(${PROJECT_SOURCE_DIR}/data/windows/install.txt ${CMAKE_BINARY_DIR}/install.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/install.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tavro-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tavro, a 3D text screen saver")
set(CPACK_STRIP_FILES ON)
include(CPack)

include(${CMAKE_CURRENT_LIST_DIR}/windows_installer.cmake)
