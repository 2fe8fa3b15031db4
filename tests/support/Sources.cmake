target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DisplayCapture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayKeyRepeat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayWindowTitle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ForeignNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostileFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JackRecorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LayerCheckTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalWebService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Loudness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoudnessTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LowEndPack.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiFileBytes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PackRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramResources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RealProgram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenChecks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestEnvironmentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnwritableFolderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WordedPictures.cpp
)
target_compile_definitions(${VORNIX_TARGET} PRIVATE
    VORNIX_TEST_FIXTURES_FOLDER="${CMAKE_CURRENT_LIST_DIR}/../fixtures")
# The layer check's test runs scripts/check-layers on a copy of src/.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/LayerCheckTest.cpp PROPERTIES
    COMPILE_DEFINITIONS VORNIX_REPOSITORY_FOLDER="${PROJECT_SOURCE_DIR}")
