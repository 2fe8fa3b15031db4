target_sources(VornixBenchmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EngineBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonProgressBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiClipBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackOwnershipBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackRemovalBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WorkloadBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComparisonWorkloads.cpp
)

# The patch grader is display-free: its core (and the panel's knob table that feeds it) builds into the benchmarks.
target_sources(VornixBenchmarks PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PatchGraderBenchmarks.cpp ${PROJECT_SOURCE_DIR}/src/lessons/PatchGrader.cpp ${PROJECT_SOURCE_DIR}/src/lessons/GraderRun.cpp ${PROJECT_SOURCE_DIR}/src/lessons/GraderRunComparison.cpp ${PROJECT_SOURCE_DIR}/src/lessons/GraderRunModulation.cpp ${PROJECT_SOURCE_DIR}/src/synthpanel/SynthPanelLayout.cpp)
# The grader tests' helper gives the grader the panel's knob steps, as in the tests.
target_include_directories(VornixBenchmarks PRIVATE ${PROJECT_SOURCE_DIR}/tests)

# The XML reader (platform, no display) and the expat library under it.
pkg_check_modules(VORNIX_BENCH_EXPAT REQUIRED IMPORTED_TARGET expat)
target_sources(VornixBenchmarks PRIVATE ${CMAKE_CURRENT_LIST_DIR}/XmlReaderBenchmarks.cpp ${PROJECT_SOURCE_DIR}/src/platform/XmlReader.cpp)
target_link_libraries(VornixBenchmarks PRIVATE PkgConfig::VORNIX_BENCH_EXPAT)
