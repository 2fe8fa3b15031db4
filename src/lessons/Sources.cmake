target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeDefinition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeProgress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeScoring.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FavoriteComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FavoriteWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FinishComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GoButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HomeComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonLabel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OVTreeLessonComp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OVTreeLevelComp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OVTreeViewItem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlainFileName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuizComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuizExamples.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuizFinishComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuizProgress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResponseSoundPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SidebarComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SidebarLabel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StandaloneComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnavailableFeature.cpp
    # Patch grader
    ${CMAKE_CURRENT_LIST_DIR}/GraderRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelPatchGrader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatchGrader.cpp
)
