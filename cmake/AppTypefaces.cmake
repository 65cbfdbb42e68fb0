# The application's four typefaces, made at build time from Debian's Noto fonts (free
# licence; renamed as that licence asks of changed copies) and copied, with the licence
# text, into a "fonts" folder beside each executable that starts the application, where it
# adds them for itself. Nothing is installed into the user's or the system's font folders.
# Without the sources or fontTools the application could not show its texts: configuring
# stops (scripts/setup installs fonts-noto-cjk, fonts-noto-core and python3-fonttools).

set(CORVANE_TYPEFACE_SOURCES
    /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
    /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
    /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
    /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
    /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf
    /usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf)
set(CORVANE_TYPEFACE_LICENCE ${CMAKE_SOURCE_DIR}/cmake/OFL-1.1.txt)
set(CORVANE_TYPEFACE_DIR ${CMAKE_BINARY_DIR}/typefaces)

foreach(_source ${CORVANE_TYPEFACE_SOURCES})
    if(NOT EXISTS ${_source})
        message(FATAL_ERROR "${_source} is missing: run scripts/setup (fonts-noto-cjk, fonts-noto-core)")
    endif()
endforeach()

# fontTools comes from Debian, so Debian's interpreter is asked first; another python3
# earlier on the PATH (a version manager's) usually lacks it.
find_program(CORVANE_TYPEFACE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT CORVANE_TYPEFACE_PYTHON)
    find_program(CORVANE_TYPEFACE_PYTHON NAMES python3)
endif()
execute_process(COMMAND ${CORVANE_TYPEFACE_PYTHON} -c "import fontTools.merge, fontTools.ttLib"
                RESULT_VARIABLE _corvane_fonttools_result OUTPUT_QUIET ERROR_QUIET)
if(NOT CORVANE_TYPEFACE_PYTHON OR NOT _corvane_fonttools_result EQUAL 0)
    message(FATAL_ERROR "python3 with fontTools is missing: run scripts/setup (python3-fonttools)")
endif()

set(_corvane_typeface_files
    ${CORVANE_TYPEFACE_DIR}/VELKNotoSansCJKSCR.otf
    ${CORVANE_TYPEFACE_DIR}/VELKNotoSansCJKSCB.otf
    ${CORVANE_TYPEFACE_DIR}/VELKNotoSansHindiR.ttf
    ${CORVANE_TYPEFACE_DIR}/VELKNotoSansHindiB.ttf
    ${CORVANE_TYPEFACE_DIR}/OFL.txt)

add_custom_command(
    OUTPUT ${_corvane_typeface_files}
    COMMAND ${CORVANE_TYPEFACE_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/AppTypefaces.py
            ${CORVANE_TYPEFACE_DIR} ${CORVANE_TYPEFACE_LICENCE} ${CORVANE_TYPEFACE_SOURCES}
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/AppTypefaces.py ${CORVANE_TYPEFACE_LICENCE} ${CORVANE_TYPEFACE_SOURCES}
    COMMENT "Making the application's typefaces"
    VERBATIM)
add_custom_target(corvane_typefaces DEPENDS ${_corvane_typeface_files})

# Puts the typefaces and their licence into a "fonts" folder beside the target's executable.
function(corvane_bundle_typefaces target)
    if(TARGET ${target})
        add_dependencies(${target} corvane_typefaces)
        # Emptied first: a face left from an older build would list its family twice.
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E rm -rf $<TARGET_FILE_DIR:${target}>/fonts
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${CORVANE_TYPEFACE_DIR} $<TARGET_FILE_DIR:${target}>/fonts
            VERBATIM)
    endif()
endfunction()

# For programs that share one output folder (a test program and its thread tests): the
# typefaces are copied there once, by a target of its own that each program waits for, so
# two programs linked side by side never empty and fill the folder at the same time.
function(corvane_bundle_typefaces_shared name dir)
    set(stamp ${dir}/fonts.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}/fonts
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${CORVANE_TYPEFACE_DIR} ${dir}/fonts
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${_corvane_typeface_files}
        VERBATIM)
    add_custom_target(${name} DEPENDS ${stamp})
    add_dependencies(${name} corvane_typefaces)
    foreach(target IN LISTS ARGN)
        if(TARGET ${target})
            add_dependencies(${target} ${name})
        endif()
    endforeach()
endfunction()
