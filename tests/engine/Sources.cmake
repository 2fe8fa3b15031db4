target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DelayEffectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DistortionEffectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JackEndToEndTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiControllerMapTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MySynthTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterSlotTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthAudioSourceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthParametersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WavetableBankTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthOscillatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthEnvelopeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthLfoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthFilterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthVoiceTest.cpp
)
