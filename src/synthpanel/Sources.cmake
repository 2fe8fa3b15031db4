target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FactoryPresets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelCompareMode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelLessonSheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelMidiControllers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetHandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthHostComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthPanelControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthPanelImages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthPanelLayout.cpp
)
