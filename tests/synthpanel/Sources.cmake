target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PresetHandlerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthPanelScreenshotTest.cpp
)
