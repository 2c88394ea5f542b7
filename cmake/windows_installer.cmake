# The Windows installer, tavro-2.0-setup.exe, made by NSIS's makensis from data/windows/tavro.nsi
# with the stripped tavro.scr, the Windows help document, the licence and the program's icon.
find_program(TAVRO_MAKENSIS makensis REQUIRED)
set(installer_dir ${CMAKE_BINARY_DIR}/installer)
set(TAVRO_SETUP ${CMAKE_BINARY_DIR}/tavro-${PROJECT_VERSION}-setup.exe)
add_custom_command(OUTPUT ${TAVRO_SETUP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${installer_dir}
  COMMAND ${CMAKE_STRIP} -o ${installer_dir}/tavro.scr $<TARGET_FILE:tavro_scr>
  COMMAND ${TAVRO_MAKENSIS} -V2 -NOCD
          -DVERSION=${PROJECT_VERSION}
          -DSCR=${installer_dir}/tavro.scr
          -DHELP=${PROJECT_SOURCE_DIR}/docs/windows/tavroscr.html
          -DLICENSE=${CMAKE_BINARY_DIR}/LICENSE.txt
          -DICON=${CMAKE_BINARY_DIR}/src/platform/win32/tavro.ico
          -DOUTFILE=${TAVRO_SETUP}
          ${PROJECT_SOURCE_DIR}/data/windows/tavro.nsi
  DEPENDS tavro_scr ${PROJECT_SOURCE_DIR}/data/windows/tavro.nsi
          ${PROJECT_SOURCE_DIR}/docs/windows/tavroscr.html ${CMAKE_BINARY_DIR}/LICENSE.txt
  COMMENT "Making the Windows installer with NSIS"
  VERBATIM)
add_custom_target(tavro_setup ALL DEPENDS ${TAVRO_SETUP})
