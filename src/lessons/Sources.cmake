target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeDefinition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeProgress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeScoring.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FinishComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HiddenPatchCoverComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HomeComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LeaveWithError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonFinishComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResponseSoundPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StandaloneComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TaskComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnavailableFeature.cpp
    # Patch grader
    ${CMAKE_CURRENT_LIST_DIR}/GraderRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraderRunComparison.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraderRunModulation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelPatchGrader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatchGrader.cpp
)
