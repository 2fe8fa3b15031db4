# Warning flags for our own targets only; JUCE's sources are compiled without them.
add_library(VornixWarnings INTERFACE)
target_compile_options(VornixWarnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)

# Helper: adds the Sources.cmake of each listed folder (relative to `base`) to `target`.
# Every folder lists its own files, so parallel work in different folders does not collide.
function(vornix_add_folder_sources target base)
    foreach(folder IN LISTS ARGN)
        set(VORNIX_TARGET ${target})
        set(VORNIX_FOLDER ${base}/${folder})
        include(${base}/${folder}/Sources.cmake)
    endforeach()
endfunction()
