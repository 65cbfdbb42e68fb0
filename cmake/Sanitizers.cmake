# Sanitizer and fuzzer flags apply to every target of the tree, JUCE included, so that
# instrumentation is consistent across library boundaries.
if(CORVANE_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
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
    # Undefined behaviour ends a fuzz run like a crash does, so that findings cannot scroll by
    # in a passing run. Pointer overflow stays recoverable, because only recoverable checks
    # can be suppressed (scripts/ubsan-fuzz.supp); the run's halt_on_error makes it fatal too.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined -fsanitize-recover=pointer-overflow)
    add_link_options(-fsanitize=address,undefined)
endif()
