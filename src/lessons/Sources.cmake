target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/HomeComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StandaloneComponent.cpp
    # Patch grader
    ${CMAKE_CURRENT_LIST_DIR}/GraderRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraderRunComparison.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraderRunModulation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelPatchGrader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatchGrader.cpp
)
