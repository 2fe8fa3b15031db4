target_sources(VornixBenchmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EngineBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceBenchmarks.cpp
)

# The patch grader is display-free: its core (and the panel's knob table that feeds it) builds into the benchmarks.
target_sources(VornixBenchmarks PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PatchGraderBenchmarks.cpp ${PROJECT_SOURCE_DIR}/src/lessons/PatchGrader.cpp ${PROJECT_SOURCE_DIR}/src/lessons/GraderRun.cpp ${PROJECT_SOURCE_DIR}/src/lessons/GraderRunComparison.cpp ${PROJECT_SOURCE_DIR}/src/lessons/GraderRunModulation.cpp ${PROJECT_SOURCE_DIR}/src/synthpanel/SynthPanelLayout.cpp)
