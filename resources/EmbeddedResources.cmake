# Every file compiled into the program, one per line, grouped by kind.
set(R ${CMAKE_CURRENT_LIST_DIR})

set(VORNIX_EMBEDDED_RESOURCES
    # Fonts (free faces standing in for the families the interface names).
    ${R}/fonts/LiberationSans-Regular.ttf
    ${R}/fonts/LiberationSans-Bold.ttf
    ${R}/fonts/DejaVuSans.ttf
    ${R}/fonts/DejaVuSans-Bold.ttf
    ${R}/fonts/DSEG7Classic-Bold.ttf
)
