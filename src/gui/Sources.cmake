target_sources(${VORNIX_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PictureLanguage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellImages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TranslatedSentence.cpp
)
