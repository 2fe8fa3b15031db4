target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FactoryPresetsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelCompareModeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelLessonSheetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelMidiControllersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetHandlerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetRenderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthPanelControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthPanelScreenshotTest.cpp
)
target_compile_definitions(${VORNIX_TARGET} PRIVATE
    VORNIX_FACTORY_PRESET_DATA="${PROJECT_SOURCE_DIR}/resources/presets/factory-presets.txt"
    VORNIX_FACTORY_PRESET_FOLDER="${PROJECT_SOURCE_DIR}/resources/Resources/Presets")
