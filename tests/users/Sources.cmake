target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsConsentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackIntegrationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackUpdateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonProgressTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserFileMigrationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserFileXmlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserProblemAlertTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserProfileFileTest.cpp
)
