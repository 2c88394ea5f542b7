# Registers every test file of the calling folder: name_test.cpp as a unit test (no display) and
# name_xtest.cpp as a display test (private Xvfb). Each file is its own test program, linked
# with the libraries given.
function(tavro_folder_tests)
  cmake_parse_arguments(F "" "" "LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(source ${unit_tests})
    get_filename_component(stem ${source} NAME_WE)
    tavro_unit_test(${stem} SOURCES ${source} ${F_EXTRA_SOURCES} LIBS ${F_LIBS})
  endforeach()
  file(GLOB display_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_xtest.cpp)
  foreach(source ${display_tests})
    get_filename_component(stem ${source} NAME_WE)
    tavro_display_test(${stem} SOURCES ${source} ${F_EXTRA_SOURCES} LIBS ${F_LIBS})
  endforeach()
endfunction()
