# The compiler's warnings, given to each of the project's own targets rather than to the whole
# tree, so that code built from elsewhere (GoogleTest's source in the Windows build) keeps its own.
set(TAVRO_WARNINGS -Wall -Wextra -Wshadow)
if(TAVRO_WERROR)
  list(APPEND TAVRO_WARNINGS -Werror)
endif()

function(tavro_warnings target)
  target_compile_options(${target} PRIVATE ${TAVRO_WARNINGS})
endfunction()
