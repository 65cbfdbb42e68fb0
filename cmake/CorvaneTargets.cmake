# Helpers that keep every layer and test executable built the same way.

set(CORVANE_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# A test's own sources are glue around the code under test: the libraries, the emulators
# and the test helpers keep the tree's optimisation, while the test files (a third of every
# tree's compile) are compiled without it. Optimising them doubles their compile under the
# sanitizers (a batch of switcher tests: 184 s of CPU at -O1 against 80 s) and adds half
# under g++ at -O2, for no run time that shows: their cost is in what they call.
set(CORVANE_TEST_SOURCE_FLAGS -O0)

# corvane_add_layer(<name> [DEPS <targets>...])
# One static library per folder of src/, named corvane_<name>, from every .cpp below it.
# A layer with no sources yet is an interface library so that dependants already link it.
function(corvane_add_layer name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    set(target corvane_${name})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} PUBLIC corvane_juce ${ARG_DEPS})
        target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS})
        corvane_batch_sources(${target})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${target} INTERFACE corvane_juce ${ARG_DEPS})
    endif()
endfunction()

# corvane_link_thread_checks(<executable> <checks>)
# Every executable links the message-thread checks' switch (src/sync/CMakeLists.txt): on
# when <checks> is true.
function(corvane_link_thread_checks target checks)
    if(checks)
        target_link_libraries(${target} PRIVATE corvane_thread_checks_on)
    else()
        target_link_libraries(${target} PRIVATE corvane_thread_checks_off)
    endif()
endfunction()

# corvane_add_tests(<name> [DEPS <targets>...] [LABELS <labels>...] [OWN_DISPLAY <suites>...]
#                   [FIXED_PORT <suites>...])
# One GoogleTest executable per test folder. Files named *ThreadTests.cpp go into a second
# executable labelled "threads", which the ThreadSanitizer run picks up. The suites named in
# OWN_DISPLAY each run on a display of their own: one that moves the display's pointer, or one
# whose window must keep the keyboard focus while other tests' windows come and go. The suites
# named in FIXED_PORT use a device's own port number (the switchers' discovery port): each is
# one test holding the resource lock "fixed-device-ports", so no two of them run at once.
function(corvane_add_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS;LABELS;OWN_DISPLAY;FIXED_PORT" ${ARGN})
    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    set(thread_sources ${all_sources})
    list(FILTER thread_sources INCLUDE REGEX "ThreadTests\\.cpp$")
    set(sources ${all_sources})
    list(FILTER sources EXCLUDE REGEX "ThreadTests\\.cpp$")

    # The folder's own labels go on the test directory: a list given to the discovered tests'
    # properties would reach them flattened, each label after the first read as a property.
    if(ARG_LABELS)
        set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABELS})
    endif()

    if(sources)
        _corvane_test_executable(${name}_tests "${sources}" "${ARG_DEPS}" "${ARG_LABELS}" "${ARG_OWN_DISPLAY}" "${ARG_FIXED_PORT}")
    endif()
    if(thread_sources)
        _corvane_test_executable(${name}_thread_tests "${thread_sources}" "${ARG_DEPS}" "${ARG_LABELS};threads" "" "")
    endif()
endfunction()

function(_corvane_test_executable target sources deps labels own_display fixed_port)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE corvane_test_main corvane_test_support ${deps} GTest::gtest GTest::gmock)
    corvane_link_thread_checks(${target} ${CORVANE_ASSERT_THREADS})
    target_compile_options(${target} PRIVATE ${CORVANE_WARNINGS} ${CORVANE_TEST_SOURCE_FLAGS})
    corvane_batch_sources(${target})
    # One label per executable at most ("threads"); the folder's are the directory's.
    set(props "")
    if("threads" IN_LIST labels)
        set(props LABELS threads)
    endif()
    set(filter "")
    set(own_suites ${own_display} ${fixed_port})
    if(own_suites)
        list(TRANSFORM own_suites APPEND ".*" OUTPUT_VARIABLE patterns)
        list(JOIN patterns ":" patterns)
        set(filter TEST_FILTER "-${patterns}")
        foreach(suite IN LISTS own_display)
            add_test(NAME ${suite}
                COMMAND xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" $<TARGET_FILE:${target}> --gtest_filter=${suite}.*)
            set_tests_properties(${suite} PROPERTIES TIMEOUT 300)
        endforeach()
        foreach(suite IN LISTS fixed_port)
            add_test(NAME ${suite} COMMAND $<TARGET_FILE:${target}> --gtest_filter=${suite}.*)
            set_tests_properties(${suite} PROPERTIES TIMEOUT 300 RESOURCE_LOCK fixed-device-ports)
        endforeach()
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        ${filter}
        PROPERTIES ${props} TIMEOUT 300)
    set_property(GLOBAL APPEND PROPERTY CORVANE_TEST_TARGETS ${target})
    if("gui" IN_LIST labels)
        set_property(GLOBAL APPEND PROPERTY CORVANE_GUI_TEST_TARGETS ${target})
    else()
        set_property(GLOBAL APPEND PROPERTY CORVANE_HEADLESS_TEST_TARGETS ${target})
    endif()
    if("threads" IN_LIST labels)
        set_property(GLOBAL APPEND PROPERTY CORVANE_THREAD_TEST_TARGETS ${target})
    endif()
endfunction()
