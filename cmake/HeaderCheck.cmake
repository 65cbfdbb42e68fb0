# corvane_header_check: compiles every header under src/ on its own, each in a file of its
# own that includes it twice, so a header that compiles only after what its neighbours in a
# batch included (or one that cannot be included twice) fails at once. Not part of "all":
# scripts/test builds it as a step of its own.
#
# The files are compiled, not only checked: their objects are near empty and cheap, and a
# compiled file stays in the compiler cache and is rebuilt only when a header it reads
# changes, which a syntax-only run (nothing written, nothing cached) cannot offer.
#
# Most of a header's cost is the framework and Boost headers below it. Headers are grouped by
# exactly which of those their own includes reach (JUCE modules, Boost headers), and each
# group shares a precompiled header of that set. Taking them in first, from a precompiled
# file, is the same as taking them in where the header's includes do, with one exception:
# code placed before such an include could lean on it. A header with anything but comments
# and includes before its last framework or Boost include therefore gets no precompiled
# header, nor does one that defines a macro before one (it might be configuring it). A
# header that leans on a module or Boost header its own includes never reach is still
# refused: that module is not in its group's set.
#
# Built on its own in a fresh tree it waits for the libraries first (the ui library's
# generated source depends on them, and the check takes the ui library's flags); in
# scripts/test it comes after the build, so it costs the headers only.

# The JUCE modules a module header brings in (its "dependencies:" line, recursively).
function(_corvane_juce_module_closure module out)
    get_property(known GLOBAL PROPERTY _corvane_juce_deps_${module} SET)
    if(NOT known)
        set(deps "")
        set(header "${JUCE_MODULES_DIR}/${module}/${module}.h")
        if(EXISTS "${header}")
            file(STRINGS "${header}" lines REGEX "^[ \t]*dependencies:")
            foreach(line IN LISTS lines)
                string(REGEX REPLACE "^[ \t]*dependencies:[ \t]*" "" line "${line}")
                string(REGEX REPLACE "[ ,\t]+" ";" line "${line}")
                foreach(dep IN LISTS line)
                    if(dep)
                        _corvane_juce_module_closure(${dep} sub)
                        list(APPEND deps ${dep} ${sub})
                    endif()
                endforeach()
            endforeach()
        endif()
        list(REMOVE_DUPLICATES deps)
        set_property(GLOBAL PROPERTY _corvane_juce_deps_${module} "${deps}")
    endif()
    get_property(deps GLOBAL PROPERTY _corvane_juce_deps_${module})
    set(${out} "${deps}" PARENT_SCOPE)
endfunction()

# The framework and Boost headers (as written in an include, e.g.
# "juce_core/juce_core.h", "boost/signals2/signal.hpp") that a header under src/ reaches
# through its own includes. Sets <out_safe> false when the header or one it includes has
# code or a macro definition before such an include.
function(_corvane_third_party_closure path out out_safe)
    get_property(known GLOBAL PROPERTY _corvane_hc_done_${path} SET)
    if(NOT known)
        # Cycles end here: a header being scanned counts as reaching nothing more.
        set_property(GLOBAL PROPERTY _corvane_hc_done_${path} "")
        set_property(GLOBAL PROPERTY _corvane_hc_safe_${path} TRUE)
        set(reached "")
        set(safe TRUE)
        file(READ "${path}" text)
        # Comments go first, so that their words are not taken for code or includes.
        string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
        string(REGEX REPLACE "//[^\n]*" "" text "${text}")
        string(REPLACE ";" "," text "${text}")
        string(REPLACE "\n" ";" lines "${text}")
        get_filename_component(dir "${path}" DIRECTORY)
        set(code_seen FALSE)
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<((juce_[a-z_]+/juce_[a-z_]+\\.h)|(boost/[^>]+))>")
                list(APPEND reached "${CMAKE_MATCH_1}")
                if(code_seen)
                    set(safe FALSE)
                endif()
            elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
                set(name "${CMAKE_MATCH_1}")
                set(found "")
                foreach(base IN ITEMS "${dir}" "${PROJECT_SOURCE_DIR}/src")
                    if(NOT found AND EXISTS "${base}/${name}")
                        get_filename_component(found "${base}/${name}" ABSOLUTE)
                    endif()
                endforeach()
                if(found)
                    _corvane_third_party_closure("${found}" sub sub_safe)
                    if(sub)
                        list(APPEND reached ${sub})
                        if(code_seen)
                            set(safe FALSE)
                        endif()
                    endif()
                    if(NOT sub_safe)
                        set(safe FALSE)
                    endif()
                endif()
            elseif(line MATCHES "^[ \t]*#[ \t]*(pragma|include|if|ifdef|ifndef|else|elif|endif)" OR line MATCHES "^[ \t]*$")
                # Preprocessor lines that define nothing, and blank lines.
            else()
                set(code_seen TRUE)
            endif()
        endforeach()
        list(REMOVE_DUPLICATES reached)
        set_property(GLOBAL PROPERTY _corvane_hc_done_${path} "${reached}")
        set_property(GLOBAL PROPERTY _corvane_hc_safe_${path} ${safe})
    endif()
    get_property(reached GLOBAL PROPERTY _corvane_hc_done_${path})
    get_property(safe GLOBAL PROPERTY _corvane_hc_safe_${path})
    set(${out} "${reached}" PARENT_SCOPE)
    set(${out_safe} ${safe} PARENT_SCOPE)
endfunction()

function(corvane_add_header_check)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/*.h")
    list(SORT headers)
    set(dir "${CMAKE_BINARY_DIR}/header_check")
    set(group_keys)
    foreach(header IN LISTS headers)
        string(REGEX REPLACE "\\.h$" ".cpp" unit "${dir}/${header}")
        file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)

        _corvane_third_party_closure("${PROJECT_SOURCE_DIR}/src/${header}" reached safe)
        # A module another reached module brings in anyway is left out of the set's name.
        set(modules "")
        set(implied "")
        set(boost "")
        foreach(item IN LISTS reached)
            if(item MATCHES "^(juce_[a-z_]+)/")
                list(APPEND modules ${CMAKE_MATCH_1})
                _corvane_juce_module_closure(${CMAKE_MATCH_1} deps)
                list(APPEND implied ${deps})
            else()
                list(APPEND boost "${item}")
            endif()
        endforeach()
        if(implied)
            list(REMOVE_ITEM modules ${implied})
        endif()
        list(REMOVE_DUPLICATES modules)
        list(SORT modules)
        list(SORT boost)
        set(key "plain")
        if(safe AND (modules OR boost))
            string(MD5 key "${modules}|${boost}")
            set(includes_${key} "")
            foreach(module IN LISTS modules)
                list(APPEND includes_${key} "<${module}/${module}.h>")
            endforeach()
            foreach(item IN LISTS boost)
                list(APPEND includes_${key} "<${item}>")
            endforeach()
        endif()
        if(NOT key IN_LIST group_keys)
            list(APPEND group_keys ${key})
            set(units_${key} "")
        endif()
        list(APPEND units_${key} "${unit}")
    endforeach()

    # A set shared by a few headers only is not worth its precompiled header.
    set(plain_units ${units_plain})
    set(pch_targets)
    foreach(key IN LISTS group_keys)
        if(key STREQUAL "plain")
            continue()
        endif()
        list(LENGTH units_${key} count)
        if(count LESS 4)
            list(APPEND plain_units ${units_${key}})
            continue()
        endif()
        # Named after its set, so a header added elsewhere renames no group.
        string(SUBSTRING "${key}" 0 8 short)
        set(target corvane_header_check_${short})
        add_library(${target} OBJECT EXCLUDE_FROM_ALL ${units_${key}})
        target_precompile_headers(${target} PRIVATE ${includes_${key}})
        list(APPEND pch_targets ${target})
    endforeach()
    if(plain_units)
        add_library(corvane_header_check_plain OBJECT EXCLUDE_FROM_ALL ${plain_units})
        list(APPEND pch_targets corvane_header_check_plain)
    endif()
    foreach(target IN LISTS pch_targets)
        # The top layer brings every layer's include folders and definitions.
        target_link_libraries(${target} PRIVATE corvane_ui)
        target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS} -O0 -g0)
    endforeach()
    add_custom_target(corvane_header_check)
    add_dependencies(corvane_header_check ${pch_targets})
endfunction()
