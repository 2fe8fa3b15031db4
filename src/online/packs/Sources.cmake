target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveDirectory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveEntryNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Downloader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstallFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstalledItemPlace.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeptFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackOwnership.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackUpdate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackUpdateJournal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackUpdateRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartNotices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WrittenFiles.cpp
)
