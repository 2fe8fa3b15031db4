target_sources(VornixBenchmarks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EngineBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonProgressBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceBenchmarks.cpp
)
