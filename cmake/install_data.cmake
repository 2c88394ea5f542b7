# Where Linux desktops look for a screen saver's pieces.
install(FILES ${PROJECT_SOURCE_DIR}/data/tavro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/tavro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/tavro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tavro.png)
endforeach()
# Manual pages are installed compressed; -n keeps the name and time stamp out of the bytes.
configure_file(${PROJECT_SOURCE_DIR}/data/tavro.6 ${CMAKE_BINARY_DIR}/man/tavro.6 COPYONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/tavro.6.gz
  COMMAND gzip -9 -n -k -f ${CMAKE_BINARY_DIR}/man/tavro.6
  DEPENDS ${CMAKE_BINARY_DIR}/man/tavro.6 VERBATIM)
add_custom_target(tavro_manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/man/tavro.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/tavro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# XScreenSaver lists a hack when its configuration file is in its config folder, and runs it
# from its hack folder.
set(TAVRO_XSCREENSAVER_CONFIG_DIR ${CMAKE_INSTALL_DATADIR}/xscreensaver/config
    CACHE STRING "XScreenSaver's folder of hack configuration files")
set(TAVRO_XSCREENSAVER_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver
    CACHE STRING "The folder in which XScreenSaver looks for hacks")
if(EXISTS ${PROJECT_SOURCE_DIR}/data/xscreensaver/tavro.xml)
  install(FILES ${PROJECT_SOURCE_DIR}/data/xscreensaver/tavro.xml DESTINATION ${TAVRO_XSCREENSAVER_CONFIG_DIR})
endif()
# The hack is a relative link to the program, so the tree can be staged and moved.
file(RELATIVE_PATH hack_to_bin /${TAVRO_XSCREENSAVER_HACK_DIR} /${CMAKE_INSTALL_BINDIR}/tavro)
install(CODE "
  set(hack_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVRO_XSCREENSAVER_HACK_DIR}\")
  file(MAKE_DIRECTORY \"\${hack_dir}\")
  file(CREATE_LINK \"${hack_to_bin}\" \"\${hack_dir}/tavro\" SYMBOLIC)
  message(STATUS \"Installing: \${hack_dir}/tavro -> ${hack_to_bin}\")
  # A link made here is not in install_manifest.txt unless it is added, and an uninstall by
  # that list would leave it behind.
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${TAVRO_XSCREENSAVER_HACK_DIR}/tavro\")
")

# MATE's and Xfce's screen savers list the savers of applications/screensavers and run their Exec
# line with the window in XSCREENSAVER_WINDOW, but only a program in XScreenSaver's hack folder
# or their own: the entry names the hack's link by its full path, known only at install time.
file(READ ${PROJECT_SOURCE_DIR}/data/screensavers/tavro.desktop.in saver_entry)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/data/screensavers/tavro.desktop.in)
install(CODE "
  set(hack \"\${CMAKE_INSTALL_PREFIX}/${TAVRO_XSCREENSAVER_HACK_DIR}/tavro\")
  set(entry_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/screensavers\")
  set(entry [==[${saver_entry}]==])
  string(REPLACE \"%HACK%\" \"\${hack}\" entry \"\${entry}\")
  file(MAKE_DIRECTORY \"\${entry_dir}\")
  file(WRITE \"\${entry_dir}/tavro.desktop\" \"\${entry}\")
  message(STATUS \"Installing: \${entry_dir}/tavro.desktop\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/screensavers/tavro.desktop\")
")
