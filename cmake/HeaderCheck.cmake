# corvane_header_check: compiles every header under src/ on its own, each in a file of its
# own that includes it twice, so a header that compiles only after what its neighbours in a
# batch included (or one that cannot be included twice) fails at once. Not part of "all":
# scripts/test builds it as a step of its own.
#
# The files are compiled, not only checked: their objects are near empty and cheap, and a
# compiled file stays in the compiler cache and is rebuilt only when a header it reads
# changes, which a syntax-only run (nothing written, nothing cached) cannot offer.
#
# Built on its own in a fresh tree it waits for the libraries first (the ui library's
# generated source depends on them, and the check takes the ui library's flags); in
# scripts/test it comes after the build, so it costs the headers only.
function(corvane_add_header_check)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/*.h")
    list(SORT headers)
    set(dir "${CMAKE_BINARY_DIR}/header_check")
    set(units)
    foreach(header IN LISTS headers)
        string(REGEX REPLACE "\\.h$" ".cpp" unit "${dir}/${header}")
        file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
        list(APPEND units "${unit}")
    endforeach()
    add_library(corvane_header_check OBJECT EXCLUDE_FROM_ALL ${units})
    # The top layer brings every layer's include folders and definitions.
    target_link_libraries(corvane_header_check PRIVATE corvane_ui)
    target_compile_options(corvane_header_check PRIVATE ${CORVANE_WARNINGS} -O0 -g0)
endfunction()
