# Tests of the Windows build run under Wine: CTest starts every cross-built program through
# run-under-wine.sh, which keeps prefixes of the build's own in build-windows/wine/. The
# emulator is one generated script without arguments: CMake 3.25's test discovery does not
# pass an emulator's arguments through.
set(TAVRO_WINE_RUNNER ${CMAKE_BINARY_DIR}/run-under-wine)
file(CONFIGURE OUTPUT ${TAVRO_WINE_RUNNER} CONTENT
  "#!/bin/sh\nexec '${PROJECT_SOURCE_DIR}/tests/support/run-under-wine.sh' '${CMAKE_BINARY_DIR}/wine' \"$@\"\n")
file(CHMOD ${TAVRO_WINE_RUNNER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVRO_WINE_RUNNER})

# No MinGW build of GoogleTest exists in Debian; its source (package googletest) does.
set(TAVRO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${TAVRO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
