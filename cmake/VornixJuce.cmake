# The JUCE modules are compiled once, into one static library that the app, the
# test runner and the benchmarks all link. Compiling the modules per executable
# would multiply the build time by the number of executables.

find_package(PkgConfig REQUIRED)

# Debian's JUCE has its bundled codecs stripped: the system libraries stand in.
pkg_check_modules(VORNIX_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg zlib libpng libjpeg)
pkg_check_modules(VORNIX_CURL REQUIRED IMPORTED_TARGET libcurl)

add_library(VornixJuce STATIC)

target_link_libraries(VornixJuce
    PRIVATE
        juce::juce_analytics
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_utils
        juce::juce_core
        juce::juce_cryptography
        juce::juce_data_structures
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::VORNIX_CODECS
        PkgConfig::VORNIX_CURL)

target_compile_definitions(VornixJuce
    PUBLIC
        # Alerts, menus and file choosers of the program run modal loops.
        JUCE_MODAL_LOOPS_PERMITTED=1
        # The response sounds are MP3 files.
        JUCE_USE_MP3AUDIOFORMAT=1
        JUCE_JACK=1
        JUCE_ALSA=1
        JUCE_USE_CURL=1
        JUCE_WEB_BROWSER=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_XRANDR=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
    INTERFACE
        $<TARGET_PROPERTY:VornixJuce,COMPILE_DEFINITIONS>)

target_include_directories(VornixJuce
    INTERFACE
        $<TARGET_PROPERTY:VornixJuce,INCLUDE_DIRECTORIES>)

set_target_properties(VornixJuce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# The program's client in the JACK graph is named after it, not after the framework. Only the
# audio-devices module reads the name, so only its source gets the definition.
get_target_property(VORNIX_AUDIO_DEVICE_SOURCES juce::juce_audio_devices INTERFACE_SOURCES)
foreach(source ${VORNIX_AUDIO_DEVICE_SOURCES})
    if(source MATCHES "juce_audio_devices\\.cpp$")
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS JUCE_JACK_CLIENT_NAME="Vornix")
    endif()
endforeach()
