# JUCE's modules are compiled exactly once per build tree, into corvane_juce, which every
# library, the application and every test executable link.
add_library(corvane_juce STATIC "${CMAKE_CURRENT_LIST_DIR}/juce_library.cpp")

target_link_libraries(corvane_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_cryptography
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
        juce::juce_dsp
        juce::juce_osc
        juce::juce_opengl
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::JUCE_SYSTEM_LIBS
        Threads::Threads
        ${CMAKE_DL_LIBS})

target_compile_definitions(corvane_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_STANDALONE_APPLICATION=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Re-export the module include paths and defines so that our code includes
# <juce_core/juce_core.h> and friends without compiling any module source again.
target_include_directories(corvane_juce SYSTEM INTERFACE $<TARGET_PROPERTY:corvane_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(corvane_juce INTERFACE $<TARGET_PROPERTY:corvane_juce,COMPILE_DEFINITIONS>)

# The sanitizer trees pass over the framework findings listed, with the reason for each, in
# scripts/juce-sanitizer-ignorelist.txt. (The older spelling of the flag is the one the compiler
# cache knows to hash the list for, so editing it recompiles the framework.)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (CORVANE_SANITIZE STREQUAL "address" OR CORVANE_FUZZ))
    target_compile_options(corvane_juce PRIVATE "-fsanitize-blacklist=${PROJECT_SOURCE_DIR}/scripts/juce-sanitizer-ignorelist.txt")
endif()
