# A Debian package from the same install rules: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavro maintainers <${TAVRO_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver of solid, lit, three-dimensional text")
set(CPACK_PACKAGE_DESCRIPTION "Tavro blacks the screen and shows twenty short messages as solid, lit,
three-dimensional text that turns and swings nearer and farther, with messages and colours
changing on timers. It runs by itself, as an XScreenSaver hack, and has a settings dialog.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Shared libraries come from dpkg-shlibdeps; what the program loads at run time by name does not.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgl1-mesa-dri, fonts-roboto-unhinted | fonts-lato, fonts-liberation2, fontconfig, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
include(CPack)
