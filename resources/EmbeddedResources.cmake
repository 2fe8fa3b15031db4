# Every file compiled into the program, one per line, grouped by kind.
set(R ${CMAKE_CURRENT_LIST_DIR})

set(VORNIX_EMBEDDED_RESOURCES
    # Fonts (free faces standing in for the families the interface names).
    ${R}/fonts/LiberationSans-Regular.ttf
    ${R}/fonts/LiberationSans-Bold.ttf
    ${R}/fonts/DejaVuSans.ttf
    ${R}/fonts/DejaVuSans-Bold.ttf
    ${R}/fonts/DSEG7Classic-Bold.ttf
    # Synthesizer panel and keyboard strip (drawn by tools/panel-artwork).
    ${R}/images/panel/panel_background.png
    ${R}/images/panel/panel_box_medium_0.png
    ${R}/images/panel/panel_box_medium_1.png
    ${R}/images/panel/panel_box_medium_2.png
    ${R}/images/panel/panel_box_small_0.png
    ${R}/images/panel/panel_box_small_1.png
    ${R}/images/panel/panel_box_small_2.png
    ${R}/images/panel/panel_box_wide_0.png
    ${R}/images/panel/panel_box_wide_1.png
    ${R}/images/panel/panel_box_wide_2.png
    ${R}/images/panel/panel_button_off_0.png
    ${R}/images/panel/panel_button_off_1.png
    ${R}/images/panel/panel_button_off_2.png
    ${R}/images/panel/panel_button_on_0.png
    ${R}/images/panel/panel_button_on_1.png
    ${R}/images/panel/panel_button_on_2.png
    ${R}/images/panel/panel_button_pressed.png
    ${R}/images/panel/panel_fader_0.png
    ${R}/images/panel/panel_fader_1.png
    ${R}/images/panel/panel_fader_2.png
    ${R}/images/panel/panel_fine_overlay_1.png
    ${R}/images/panel/panel_fine_overlay_2.png
    ${R}/images/panel/panel_icon_pulse_0.png
    ${R}/images/panel/panel_icon_pulse_1.png
    ${R}/images/panel/panel_icon_pulse_2.png
    ${R}/images/panel/panel_icon_sample_hold.png
    ${R}/images/panel/panel_icon_saw.png
    ${R}/images/panel/panel_icon_sine.png
    ${R}/images/panel/panel_icon_triangle.png
    ${R}/images/panel/panel_knob_large_0.png
    ${R}/images/panel/panel_knob_large_1.png
    ${R}/images/panel/panel_knob_large_2.png
    ${R}/images/panel/panel_knob_medium_0.png
    ${R}/images/panel/panel_knob_medium_1.png
    ${R}/images/panel/panel_knob_medium_2.png
    ${R}/images/panel/panel_knob_small_0.png
    ${R}/images/panel/panel_knob_small_1.png
    ${R}/images/panel/panel_knob_small_2.png
    ${R}/images/panel/panel_strip_background.png
)
