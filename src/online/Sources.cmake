target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Downloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstallFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceAddresses.cpp
)
