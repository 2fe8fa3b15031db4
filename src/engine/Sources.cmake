target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DelayEffect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DistortionEffect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MetronomeSound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MetronomeVoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiControllerMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthParameters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WavetableBank.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthOscillator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NoiseSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthEnvelope.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthLfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SynthVoice.cpp
)
