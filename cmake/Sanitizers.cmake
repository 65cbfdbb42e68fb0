# Sanitizer and fuzzer flags apply to every target of the tree, JUCE included, so that
# instrumentation is consistent across library boundaries. The AddressSanitizer tree may
# also build the fuzz targets (CORVANE_FUZZ with clang): one tree then serves both runs.
#
# Undefined behaviour ends a test or fuzz run like a crash does, so that findings cannot
# scroll by in a passing run. Pointer overflow stays recoverable, because only recoverable
# checks can be suppressed (scripts/ubsan.supp); the runs' halt_on_error makes it fatal too.
#
# These trees are run, not debugged: -O1 (what the sanitizers' own guides advise) and line
# tables only, which is all a sanitizer report needs, compile and link far faster than
# full debug information at -O0.
set(_corvane_ub_fatal -fno-sanitize-recover=undefined)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    list(APPEND _corvane_ub_fatal -fsanitize-recover=pointer-overflow)
endif()

if(CORVANE_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer ${_corvane_ub_fatal})
    add_link_options(-fsanitize=address,undefined)
elseif(CORVANE_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT CORVANE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "CORVANE_SANITIZE must be empty, 'address' or 'thread' (got '${CORVANE_SANITIZE}')")
endif()

if(CORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "CORVANE_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    if(CORVANE_SANITIZE STREQUAL "thread")
        message(FATAL_ERROR "CORVANE_FUZZ goes with the AddressSanitizer tree, not the ThreadSanitizer one")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer ${_corvane_ub_fatal})
    add_link_options(-fsanitize=address,undefined)
endif()

if(CORVANE_SANITIZE OR CORVANE_FUZZ)
    add_compile_options(-O1 -g1)
endif()

# The AddressSanitizer tree's programs start thousands of times, once per test. Built
# position-independent, each start first applies about 13 million relative relocations
# (mostly the sanitizers' own metadata): 0.3 s of a 0.7 s start. At a fixed address there
# are none to apply.
if(CORVANE_SANITIZE STREQUAL "address" OR CORVANE_FUZZ)
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
