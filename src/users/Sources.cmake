target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AlertProblemReportHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseOutline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CourseLessons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackIntegration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserFileBackup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserFileMigration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserFileXml.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserProfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserProfileAnalytics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserProfileFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserProfilePacks.cpp
)
