# Every third-party dependency, found once here with a clear message when missing.
# scripts/setup installs all of them from Debian.
find_package(PkgConfig REQUIRED)

function(corvane_require_pkg target)
    pkg_check_modules(${target} IMPORTED_TARGET ${ARGN})
    if(NOT ${target}_FOUND)
        message(FATAL_ERROR "Missing dependency: ${ARGN}. Run scripts/setup to install the Debian packages.")
    endif()
endfunction()

find_package(JUCE CONFIG)
if(NOT JUCE_FOUND)
    message(FATAL_ERROR "JUCE 7 not found: install Debian's juce-modules-source and juce-tools (scripts/setup).")
endif()

# Debian strips JUCE's bundled codecs and libraries; JUCE links these instead.
corvane_require_pkg(JUCE_SYSTEM_LIBS flac vorbis vorbisfile vorbisenc ogg libcurl libpng libjpeg zlib
                    alsa freetype2 fontconfig x11 xext xrandr xinerama xcursor gl)

# The update manifests are fetched with libcurl directly (JUCE links it as well).
corvane_require_pkg(CURL libcurl)
corvane_require_pkg(SSH2 libssh2)
corvane_require_pkg(CRYPTO libcrypto)
corvane_require_pkg(FFMPEG libavformat libavcodec libavutil libswresample libswscale)
# The program opens FFmpeg when it first needs it (switcher/FFmpegLibrary.h): its libraries
# compile against the headers only and link the dynamic loader. Tests that call FFmpeg
# themselves link PkgConfig::FFMPEG.
add_library(corvane_ffmpeg_headers INTERFACE)
target_include_directories(corvane_ffmpeg_headers SYSTEM INTERFACE ${FFMPEG_INCLUDE_DIRS})
target_compile_options(corvane_ffmpeg_headers INTERFACE ${FFMPEG_CFLAGS_OTHER})
target_link_libraries(corvane_ffmpeg_headers INTERFACE ${CMAKE_DL_LIBS})
corvane_require_pkg(EBUR128 libebur128)
corvane_require_pkg(ALSA alsa)
corvane_require_pkg(PUGIXML pugixml)

find_library(LAME_LIBRARY mp3lame)
find_path(LAME_INCLUDE_DIR lame/lame.h)
if(NOT LAME_LIBRARY OR NOT LAME_INCLUDE_DIR)
    message(FATAL_ERROR "Missing dependency: LAME (libmp3lame-dev). Run scripts/setup.")
endif()
add_library(corvane_lame INTERFACE)
target_link_libraries(corvane_lame INTERFACE ${LAME_LIBRARY})
target_include_directories(corvane_lame SYSTEM INTERFACE ${LAME_INCLUDE_DIR})

find_path(CEREAL_INCLUDE_DIR cereal/cereal.hpp)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h)
if(NOT CEREAL_INCLUDE_DIR OR NOT RAPIDJSON_INCLUDE_DIR)
    message(FATAL_ERROR "Missing dependency: cereal with RapidJSON (libcereal-dev, rapidjson-dev). Run scripts/setup.")
endif()
add_library(corvane_cereal INTERFACE)
target_include_directories(corvane_cereal SYSTEM INTERFACE ${CEREAL_INCLUDE_DIR} ${RAPIDJSON_INCLUDE_DIR})

# Boost is used header-only, for Boost.Signals2.
find_path(BOOST_SIGNALS2_INCLUDE_DIR boost/signals2.hpp)
if(NOT BOOST_SIGNALS2_INCLUDE_DIR)
    message(FATAL_ERROR "Missing dependency: Boost headers (libboost-dev). Run scripts/setup.")
endif()
add_library(corvane_boost INTERFACE)
target_include_directories(corvane_boost SYSTEM INTERFACE ${BOOST_SIGNALS2_INCLUDE_DIR})

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

if(CORVANE_BUILD_TESTS OR CORVANE_FUZZ)
    find_package(GTest)
    if(NOT GTest_FOUND)
        message(FATAL_ERROR "Missing dependency: GoogleTest (libgtest-dev, libgmock-dev). Run scripts/setup.")
    endif()
    include(GoogleTest)
endif()

if(CORVANE_BUILD_BENCH)
    find_package(benchmark)
    if(NOT benchmark_FOUND)
        message(FATAL_ERROR "Missing dependency: Google Benchmark (libbenchmark-dev). Run scripts/setup.")
    endif()
    # liblo is the yardstick the OSC codec benchmarks measure ours against.
    corvane_require_pkg(LIBLO liblo)
endif()
