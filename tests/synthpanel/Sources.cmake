target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetHandlerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetRenderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthPanelScreenshotTest.cpp
)
