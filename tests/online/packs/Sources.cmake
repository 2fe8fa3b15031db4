target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveEntryNamesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloadRecordTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DownloaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstalledItemPlaceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackOwnershipTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackRemovalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackUpdateJournalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackUpdateKillTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackUpdateTest.cpp
)
