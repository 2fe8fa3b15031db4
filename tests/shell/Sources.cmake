target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AudioPrefsWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostileFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostileStartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiAssignmentsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrefsWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenSwitchingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServicePlaceholderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpanishInterfaceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StandaloneKeysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StandaloneScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartupFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatusFontTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserWindowTest.cpp
)
