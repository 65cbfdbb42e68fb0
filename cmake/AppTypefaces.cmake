# The application's four typefaces, made at build time from Debian's DejaVu Sans (free
# licence; renamed as that licence asks of changed copies) and copied into a "fonts" folder
# beside each executable that starts the application, where it adds them for itself.

set(CORVANE_TYPEFACE_REGULAR /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(CORVANE_TYPEFACE_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(CORVANE_TYPEFACE_DIR ${CMAKE_BINARY_DIR}/typefaces)

find_package(Python3 COMPONENTS Interpreter)

if(Python3_Interpreter_FOUND AND EXISTS ${CORVANE_TYPEFACE_REGULAR} AND EXISTS ${CORVANE_TYPEFACE_BOLD})
    set(_corvane_typeface_files)
    foreach(_family VELKNotoSansCJKSC VELKNotoSansHindi)
        foreach(_weight R B)
            list(APPEND _corvane_typeface_files ${CORVANE_TYPEFACE_DIR}/${_family}${_weight}.ttf)
        endforeach()
    endforeach()

    add_custom_command(
        OUTPUT ${_corvane_typeface_files}
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/AppTypefaces.py
                ${CORVANE_TYPEFACE_DIR} ${CORVANE_TYPEFACE_REGULAR} ${CORVANE_TYPEFACE_BOLD}
        DEPENDS ${CMAKE_SOURCE_DIR}/cmake/AppTypefaces.py ${CORVANE_TYPEFACE_REGULAR} ${CORVANE_TYPEFACE_BOLD}
        COMMENT "Making the application's typefaces"
        VERBATIM)
    add_custom_target(corvane_typefaces DEPENDS ${_corvane_typeface_files})
else()
    message(WARNING "python3 or fonts-dejavu-core missing: the application will report missing fonts at start")
endif()

# Puts the typefaces into a "fonts" folder beside the target's executable.
function(corvane_bundle_typefaces target)
    if(TARGET corvane_typefaces AND TARGET ${target})
        add_dependencies(${target} corvane_typefaces)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${CORVANE_TYPEFACE_DIR} $<TARGET_FILE_DIR:${target}>/fonts
            VERBATIM)
    endif()
endfunction()
