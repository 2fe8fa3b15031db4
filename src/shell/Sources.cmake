target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AudioPrefsWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModalShellDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrefsWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiAssignments.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellImages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TopComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TopComponentFlows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TopComponentScreens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VornixApplication.cpp
)
