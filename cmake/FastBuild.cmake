# What keeps a build from nothing inside CI's budget.
#
# Batches: most of a source file's compile time goes on the headers it shares with its
# neighbours (JUCE, Boost.Signals2, GoogleTest) and on instantiating the same templates,
# so every target made after this point compiles its sources in batches. JUCE's own
# modules (corvane_juce, made before) stay one file each.
if(CORVANE_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${CORVANE_UNITY_BATCH_SIZE})
    # A test's fixture in an anonymous namespace is seen from an included file in a batch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
endif()

# Linker: mold where it is installed (scripts/setup installs it), else the default.
find_program(CORVANE_MOLD ld.mold)
if(CORVANE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
