target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DeadKeyComposerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FolderListingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameworkTextMendTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardTextInputRealInputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageLoopQuitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlatformFoldersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SafeFileWriterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextEncodingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeRemovalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlReaderTest.cpp
)
