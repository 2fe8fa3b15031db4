target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AboutWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CrashReports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadItemComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRowText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EmailSender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FeedbackComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MachineIdentity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnlineConnector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackListRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoreSharing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Sha1.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VornixAnalyticsDestination.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WebServiceNotice.cpp
)
