target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CourseDemonstrationLoudnessTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemonstrationPlayerJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemonstrationPlayerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpVideoWindowJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LessonDemonstrationJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RealProgramVideoJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundRouteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VLCComponentLoudnessJackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoSpeedBoxTest.cpp
)
