# A Debian package from the same install rules: cpack -G DEB in the build folder.
set(TAVRO_PACKAGE_MAINTAINER "Tavro maintainers <${TAVRO_SUPPORT_EMAIL}>" CACHE STRING
    "Name and e-mail address of the Debian package's maintainer")
# The Debian revision of the package; the program's own version stays the project's.
set(TAVRO_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the package")
set(TAVRO_PACKAGE_VERSION ${PROJECT_VERSION}-${TAVRO_PACKAGE_RELEASE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TAVRO_PACKAGE_RELEASE})
set(CPACK_PACKAGE_CONTACT ${TAVRO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVRO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver of solid, lit, three-dimensional text")
set(CPACK_PACKAGE_DESCRIPTION "Tavro blacks the screen and shows twenty short messages as solid,
lit, three-dimensional text that turns and swings nearer and farther, with
messages and colours changing on timers. It runs by itself, as an XScreenSaver
hack, and has a settings dialog.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Shared libraries come from dpkg-shlibdeps; what the program loads at run time by name does not.
# Mesa's drivers and fontconfig come with libGL and Qt, so they are not named again.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-roboto-unhinted | fonts-lato, fonts-liberation2, qt6-qpa-plugins")
# Help and the Support tab's links open through xdg-open. A text of the user's own in another
# script draws from a face that has it: Arabic and Hebrew in DejaVu, Devanagari in Lohit (or
# Noto), Chinese, Japanese and Korean in WenQuanYi (or Noto).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, fonts-dejavu-core, fonts-lohit-deva | fonts-noto-core, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
# The debug symbols are not shipped: a user's package holds the program alone.
set(CPACK_STRIP_FILES ON)

# What Debian asks of every package besides the program: the copyright file and the changelog,
# in the package only (a source install into /usr/local is no Debian package).
set(TAVRO_DEBIAN_DOC_DIR ${CMAKE_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/debian/copyright ${TAVRO_DEBIAN_DOC_DIR}/copyright COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in ${TAVRO_DEBIAN_DOC_DIR}/changelog.Debian @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian_docs.cmake.in ${TAVRO_DEBIAN_DOC_DIR}/debian_docs.cmake @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian_installed_size.cmake
               ${TAVRO_DEBIAN_DOC_DIR}/debian_installed_size.cmake COPYONLY)
set(CPACK_INSTALL_SCRIPTS ${TAVRO_DEBIAN_DOC_DIR}/debian_docs.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${TAVRO_DEBIAN_DOC_DIR}/debian_installed_size.cmake)
include(CPack)
