target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DemonstrationPlayerFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpVideoComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpVideoWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaEvents.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MissingVideoPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MyVideoComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundRoute.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoSpeedBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoWatcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VLCComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VlcLibrary.cpp
)
