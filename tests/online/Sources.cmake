target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AboutWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsDestinationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRowTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FeedbackFormTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackDownloadShellTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackDownloadRealInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnlineConnectorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnlineServicesRealProgramTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnlineServicesShellTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackNoticeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlacesAsFoundTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoreSharingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sha1Test.cpp
)
