target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsFileTest.cpp
)
