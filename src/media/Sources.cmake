target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DemonstrationPlayerFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MissingVideoPlayer.cpp
)
