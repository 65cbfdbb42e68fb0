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

# Which files share a batch. A file's batch depends only on its own folder and its own name,
# never on its position in the target's list: adding or removing a file changes its own
# batch and no other. Every other batch keeps its files (a file-scope name that clashes
# shows up where the new file is, not in files nobody touched) and stays in the compiler
# cache.
#
# A folder is one batch. A folder with more sources than one compile carries (memory grows
# with each source: eight test sources take about 2.3 GB under g++, ten take 2.8) is cut
# by file name at the names listed below: a file belongs to the range its name falls in.
# The cuts are fixed names rather than "every n-th file", so a new file joins one range
# instead of moving the files after it. When the configure warns that a range grew too
# big, add a cut inside that range: that regroups that range only. Each batch is named
# after its folder and first cut, so adding a cut renames no other batch either.
set(CORVANE_BATCH_MAX_SOURCES 8)
set(CORVANE_BATCH_CUTS
    "bench: B E FirmwareW M PropertyE Set SwitcherMi Sy Wi"
    "src/audio/formats: E R"
    "src/core: CorvaneP DeviceP S Set"
    "src/devices: K P VarnelT"
    "src/devices/console: S"
    "src/devices/usbmic: SonvarR"
    "src/devices/wireless: WirelessN"
    "src/switcher: M S ZantorA ZantorN ZantorOscSh"
    "src/sync: J SyncM T"
    "src/transport/hid: L"
    "src/ui/common: Co D Int O R ShowS V"
    "src/ui/console/config: DeviceConfigPan Me MultitrackP"
    "src/ui/console/home: Chann"
    "src/ui/console/pads: M PadF"
    "src/ui/console/processors: Ef Me ProcessorS"
    "src/ui/console/quelby: MixProfileT QuelbyD"
    "src/ui/console/source: M SourceP"
    "src/ui/processing: InputProcesso S"
    "src/ui/recordings: RecordingsA"
    "src/ui/settings: Mi"
    "src/ui/shell: D MainComponentO T"
    "src/ui/switcher: ZantorD ZantorP"
    "src/ui/switcher/panels: SceneAudioP"
    "src/ui/switcher/panels/media: MediaF"
    "src/ui/switcher/panels/scene: S"
    "src/ui/switcher/settings: ZantorB ZantorNetworkP ZantorSt"
    "src/ui/wireless: L S WirelessD"
    "src/update: H U"
    "tests/audio: Eg Fo"
    "tests/core: CorvaneS F SessionC SessionTh U"
    "tests/devices: K So W WirelessP"
    "tests/switcher: ZantorF ZantorOscD ZantorOscSh"
    "tests/sync: J Se SyncS"
    "tests/transport: HidSyncW OscTcpConnectionTh"
    "tests/ui: ChannelP ConsoleQ CorvaneU Fad Inp MainComponentO Mi N P Q QuelbyR Sm SourceSetupP VarnelS"
    "tests/ui/pads: PadsF"
    "tests/ui/switcher: RTSPComponentT TransformS ZantorO"
    "tests/ui/switcher/media: MediaLibraryR"
    "tests/ui/switcher/panels: O"
    "tests/ui/switcher/settings: ZantorO ZantorStreamProfilesT"
    "tests/update: L")

# corvane_batch_sources(<target>)
# Replaces the target's .cpp files by batch files, one per folder (or per range of a folder
# cut above), each including its sources in name order. Call it after the target's
# sources are complete.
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
    list(SORT cpp_files)

    set(groups)
    foreach(path IN LISTS cpp_files)
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        get_filename_component(folder "${relative}" DIRECTORY)
        get_filename_component(name "${relative}" NAME)
        set(group "${folder}")
        foreach(entry IN LISTS CORVANE_BATCH_CUTS)
            if(entry MATCHES "^([^:]+): (.*)$" AND CMAKE_MATCH_1 STREQUAL folder)
                string(REPLACE " " ";" cuts "${CMAKE_MATCH_2}")
                foreach(cut IN LISTS cuts)
                    if(NOT name STRLESS cut)
                        set(group "${folder}_${cut}")
                    endif()
                endforeach()
            endif()
        endforeach()
        string(MAKE_C_IDENTIFIER "${group}" group)
        if(NOT group IN_LIST groups)
            list(APPEND groups ${group})
            set(content_${group} "")
            set(size_${group} 0)
        endif()
        string(APPEND content_${group} "#include \"${relative}\"\n")
        math(EXPR size_${group} "${size_${group}} + 1")
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()

    set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
    set(batches)
    foreach(group IN LISTS groups)
        set(batch "${batch_dir}/${group}.cpp")
        # Written only when the list changed, so a reconfigure rebuilds nothing.
        file(CONFIGURE OUTPUT "${batch}" CONTENT "${content_${group}}" @ONLY)
        list(APPEND batches "${batch}")
        if(size_${group} GREATER CORVANE_BATCH_MAX_SOURCES)
            message(WARNING "${target}: batch ${group} holds ${size_${group}} sources; "
                "add a cut inside its range to CORVANE_BATCH_CUTS (cmake/FastBuild.cmake)")
        endif()
    endforeach()
    # A batch whose folder went away is no longer a source; its file goes too.
    file(GLOB old_batches "${batch_dir}/*.cpp")
    foreach(old IN LISTS old_batches)
        if(NOT old IN_LIST batches)
            file(REMOVE "${old}")
        endif()
    endforeach()

    target_sources(${target} PRIVATE ${batches})
    # The batches name their sources from the checkout's root.
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# Linker: mold where it is installed (scripts/setup installs it), else the default.
find_program(CORVANE_MOLD ld.mold)
if(CORVANE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
