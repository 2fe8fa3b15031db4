target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DelayEffectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DistortionEffectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiControllerMapTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterSlotTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthParametersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WavetableBankTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthOscillatorTest.cpp
)
