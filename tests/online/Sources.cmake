target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRecordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRowTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonPackDownloadShellTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnlineConnectorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackNoticeTest.cpp
)
