target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeAudioJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeDefinitionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeKeysRealInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeLessonJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonLifetimeJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonScreenJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChallengeProgressTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseContentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseEndJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseQuizRealInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseLessonsJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FavoriteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiClipTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuizExamplesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuizProgressTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuizTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResponseSoundPlayerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResponseSoundsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SidebarTest.cpp
    # Patch grader
    ${CMAKE_CURRENT_LIST_DIR}/PanelPatchGraderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatchGraderPropertyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatchGraderWorkedCasesTest.cpp
)
