target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ControlTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FixedSliderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiLearnMenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MyAlertWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MyComboBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MyKeyboardComponentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MySliderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthLookAndFeelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WidgetGalleryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WidgetKitTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WordedPicturesTest.cpp
)
