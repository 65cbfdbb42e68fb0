# What keeps a build from nothing inside CI's budget.
#
# Batches: most of a source file's compile time goes on the headers it shares with its
# neighbours (JUCE, Boost.Signals2, GoogleTest) and on instantiating the same templates,
# so the project's own targets compile their sources in batches (corvane_batch_sources).
# JUCE's own modules (corvane_juce) stay one file each.
#
# The batch files are our own rather than CMake's unity build: CMake's include each source
# by its absolute path, so a clone at another path (CI's, a second work tree) could reuse
# nothing from the compiler cache. Ours include them relative to the checkout.
if(CORVANE_UNITY_BUILD)
    # A test's fixture in an anonymous namespace is seen from an included file in a batch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
endif()

# corvane_batch_sources(<target>)
# Replaces the target's .cpp files by batch files of CORVANE_UNITY_BATCH_SIZE sources each,
# in the order the target lists them. Call it after the target's sources are complete.
function(corvane_batch_sources target)
    if(NOT CORVANE_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(cpp_files)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.cpp$")
            get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
            list(APPEND cpp_files "${path}")
        endif()
    endforeach()
    list(LENGTH cpp_files count)
    if(count LESS 2)
        return()
    endif()

    set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
    set(batches)
    set(content "")
    set(in_batch 0)
    set(index 0)
    foreach(path IN LISTS cpp_files)
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        string(APPEND content "#include \"${relative}\"\n")
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch EQUAL CORVANE_UNITY_BATCH_SIZE)
            set(batch "${batch_dir}/batch_${index}.cpp")
            # Written only when the list changed, so a reconfigure rebuilds nothing.
            file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}" @ONLY)
            list(APPEND batches "${batch}")
            set(content "")
            set(in_batch 0)
            math(EXPR index "${index} + 1")
        endif()
    endforeach()
    if(in_batch GREATER 0)
        set(batch "${batch_dir}/batch_${index}.cpp")
        file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}" @ONLY)
        list(APPEND batches "${batch}")
    endif()

    target_sources(${target} PRIVATE ${batches})
    # The batches name their sources from the checkout's root.
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# Linker: mold where it is installed (scripts/setup installs it), else the default.
find_program(CORVANE_MOLD ld.mold)
if(CORVANE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
