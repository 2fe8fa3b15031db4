# Mends of the framework, kept small and applied in the build only.
#
# The JUCE modules come from Debian's package (find_package(JUCE)), whose files we never change.
# A module's own headers include each other by quoted paths relative to themselves, so no include
# path can put a mended header in front of the package's. Instead the build holds a mirror of the
# modules folder: each module a link to the package's, and juce_core a copy with the patches of
# cmake/framework-mends applied. Every juce:: target's include folder and juce_core's sources are
# pointed at the mirror, and configure checks that nothing still reaches the package's juce_core.
#
# Each patch says at its head why it is there and what to check when it no longer applies (the
# package changed): configure then stops and names it. README.md ("The framework's mends") tells
# the whole story.

find_program(VORNIX_PATCH_PROGRAM patch REQUIRED)

set(VORNIX_FRAMEWORK_MENDS_DIR "${CMAKE_CURRENT_LIST_DIR}/framework-mends")
file(GLOB VORNIX_FRAMEWORK_PATCHES "${VORNIX_FRAMEWORK_MENDS_DIR}/*.patch")
list(SORT VORNIX_FRAMEWORK_PATCHES)

get_target_property(VORNIX_PACKAGE_MODULES_DIR juce::juce_core INTERFACE_JUCE_MODULE_PATH)
set(VORNIX_MENDED_MODULES_DIR "${CMAKE_BINARY_DIR}/framework-modules")
set(VORNIX_PACKAGE_CORE "${VORNIX_PACKAGE_MODULES_DIR}/juce_core")
set(VORNIX_MENDED_CORE "${VORNIX_MENDED_MODULES_DIR}/juce_core")

# Configure runs again when a patch or a file of the package's juce_core changes.
file(GLOB_RECURSE VORNIX_PACKAGE_CORE_FILES LIST_DIRECTORIES FALSE RELATIVE "${VORNIX_PACKAGE_CORE}"
     "${VORNIX_PACKAGE_CORE}/*")
list(TRANSFORM VORNIX_PACKAGE_CORE_FILES PREPEND "${VORNIX_PACKAGE_CORE}/" OUTPUT_VARIABLE VORNIX_PACKAGE_CORE_PATHS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORNIX_FRAMEWORK_PATCHES}
             ${VORNIX_PACKAGE_CORE_PATHS})

# The mended juce_core is made afresh beside the mirror, then only the files that differ are
# copied in, so a configure that changes nothing rebuilds nothing.
# The two folders as regular expressions, for matching paths against them.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" VORNIX_PACKAGE_MODULES_PATTERN "${VORNIX_PACKAGE_MODULES_DIR}")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" VORNIX_PACKAGE_CORE_PATTERN "${VORNIX_PACKAGE_CORE}")

set(VORNIX_CORE_STAGING "${CMAKE_BINARY_DIR}/framework-mends-staging/juce_core")
file(REMOVE_RECURSE "${VORNIX_CORE_STAGING}")
file(COPY "${VORNIX_PACKAGE_CORE}/" DESTINATION "${VORNIX_CORE_STAGING}")

foreach(patch IN LISTS VORNIX_FRAMEWORK_PATCHES)
    execute_process(COMMAND "${VORNIX_PATCH_PROGRAM}" -p1 -F0 --forward --batch --silent --dry-run -i "${patch}"
                    WORKING_DIRECTORY "${VORNIX_CORE_STAGING}"
                    RESULT_VARIABLE dry_run OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
    if(NOT dry_run EQUAL 0)
        message(FATAL_ERROR
            "The framework mend ${patch} no longer applies to ${VORNIX_PACKAGE_CORE}: the JUCE package "
            "has changed. Read the head of that file: compare the package's files it names with its "
            "lines, and either drop it (when the framework mended the fault itself; "
            "tests/platform/FrameworkTextMendTest.cpp tells) or make it anew for the new lines. "
            "patch said:\n${patch_output}")
    endif()
    execute_process(COMMAND "${VORNIX_PATCH_PROGRAM}" -p1 -F0 --forward --batch --silent -i "${patch}"
                    WORKING_DIRECTORY "${VORNIX_CORE_STAGING}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The mirror: a link per module, and the mended juce_core.
file(MAKE_DIRECTORY "${VORNIX_MENDED_MODULES_DIR}")
file(GLOB VORNIX_PACKAGE_MODULES LIST_DIRECTORIES TRUE RELATIVE "${VORNIX_PACKAGE_MODULES_DIR}"
     "${VORNIX_PACKAGE_MODULES_DIR}/juce_*")
foreach(module IN LISTS VORNIX_PACKAGE_MODULES)
    if(NOT module STREQUAL "juce_core" AND IS_DIRECTORY "${VORNIX_PACKAGE_MODULES_DIR}/${module}")
        file(CREATE_LINK "${VORNIX_PACKAGE_MODULES_DIR}/${module}" "${VORNIX_MENDED_MODULES_DIR}/${module}" SYMBOLIC)
    endif()
endforeach()

file(GLOB_RECURSE VORNIX_STAGED_CORE_FILES LIST_DIRECTORIES FALSE RELATIVE "${VORNIX_CORE_STAGING}"
     "${VORNIX_CORE_STAGING}/*")
if(EXISTS "${VORNIX_MENDED_CORE}")
    file(GLOB_RECURSE VORNIX_OLD_CORE_FILES LIST_DIRECTORIES FALSE RELATIVE "${VORNIX_MENDED_CORE}"
         "${VORNIX_MENDED_CORE}/*")
    list(REMOVE_ITEM VORNIX_OLD_CORE_FILES ${VORNIX_STAGED_CORE_FILES})
    foreach(file IN LISTS VORNIX_OLD_CORE_FILES)
        file(REMOVE "${VORNIX_MENDED_CORE}/${file}")
    endforeach()
endif()
foreach(file IN LISTS VORNIX_STAGED_CORE_FILES)
    get_filename_component(folder "${VORNIX_MENDED_CORE}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${VORNIX_CORE_STAGING}/${file}" "${VORNIX_MENDED_CORE}/${file}" ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/framework-mends-staging")

# Every juce:: target looks into the mirror; juce_core's own sources are the mended copy's.
get_property(VORNIX_JUCE_MODULE_TARGETS GLOBAL PROPERTY _juce_module_names)
foreach(target IN LISTS VORNIX_JUCE_MODULE_TARGETS)
    get_target_property(folders ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(folders)
        list(TRANSFORM folders REPLACE "^${VORNIX_PACKAGE_MODULES_PATTERN}$" "${VORNIX_MENDED_MODULES_DIR}")
        set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${folders}")
    endif()
endforeach()
get_target_property(VORNIX_CORE_SOURCES juce_core INTERFACE_SOURCES)
list(TRANSFORM VORNIX_CORE_SOURCES REPLACE "^${VORNIX_PACKAGE_CORE_PATTERN}/" "${VORNIX_MENDED_CORE}/")
set_target_properties(juce_core PROPERTIES INTERFACE_SOURCES "${VORNIX_CORE_SOURCES}")

# No translation unit may still see the package's juce_core: not through a target's include
# folders or sources, and not through a quoted include of another module that resolves beside
# the including file (the one search the mirror cannot redirect).
foreach(target IN LISTS VORNIX_JUCE_MODULE_TARGETS)
    foreach(property IN ITEMS INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SOURCES)
        get_target_property(values ${target} ${property})
        foreach(value IN LISTS values)
            if(value STREQUAL VORNIX_PACKAGE_MODULES_DIR OR value MATCHES "^${VORNIX_PACKAGE_CORE_PATTERN}/")
                message(FATAL_ERROR "${target}'s ${property} still names the package's unmended ${value}; "
                                    "see cmake/VornixFrameworkMends.cmake")
            endif()
        endforeach()
    endforeach()
endforeach()
file(GLOB_RECURSE VORNIX_MODULE_FILES LIST_DIRECTORIES FALSE "${VORNIX_PACKAGE_MODULES_DIR}/*.h"
     "${VORNIX_PACKAGE_MODULES_DIR}/*.cpp" "${VORNIX_PACKAGE_MODULES_DIR}/*.c" "${VORNIX_PACKAGE_MODULES_DIR}/*.mm")
list(FILTER VORNIX_MODULE_FILES EXCLUDE REGEX "^${VORNIX_PACKAGE_CORE_PATTERN}/")
foreach(file IN LISTS VORNIX_MODULE_FILES)
    file(STRINGS "${file}" includes REGEX "#[ \t]*include[ \t]*\"[^\"]*juce_core[^\"]*\"")
    get_filename_component(folder "${file}" DIRECTORY)
    foreach(include IN LISTS includes)
        string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" included "${include}")
        if(EXISTS "${folder}/${included}")
            message(FATAL_ERROR "${file} includes \"${included}\", which resolves beside it to the package's "
                                "unmended juce_core; the framework mends cannot reach it")
        endif()
    endforeach()
endforeach()
file(STRINGS "${VORNIX_MENDED_CORE}/text/juce_CharPointer_UTF8.h" VORNIX_MEND_MARK REGEX "\\[Vornix mend\\]")
if(NOT VORNIX_MEND_MARK)
    message(FATAL_ERROR "The mirror's juce_core is not mended; see cmake/VornixFrameworkMends.cmake")
endif()
