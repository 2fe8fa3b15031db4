target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ResponseSoundsTest.cpp
    # Patch grader
    ${CMAKE_CURRENT_LIST_DIR}/PanelPatchGraderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatchGraderPropertyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatchGraderWorkedCasesTest.cpp
)
