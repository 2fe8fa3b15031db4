target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DownloadItemComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRowText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Downloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstallFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnlineConnector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackListRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceAddresses.cpp
)
