target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BrowserLauncher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeadKeyComposer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FolderListing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyRepeat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardTextInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageLoopQuit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NativeChildWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NativeWindowStacking.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlatformFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessMemory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramVersion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SafeFileWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextEncodings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeRemoval.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlReader.cpp
)
