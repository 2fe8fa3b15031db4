target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AnalyticsSwitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutlineCursors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourcePaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceAddresses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsDocument.cpp
)
