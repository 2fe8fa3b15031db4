# Every file compiled into the program, one per line, grouped by kind.
set(R ${CMAKE_CURRENT_LIST_DIR})

set(VORNIX_EMBEDDED_RESOURCES
    # Fonts (free faces standing in for the families the interface names).
    ${R}/fonts/LiberationSans-Regular.ttf
    ${R}/fonts/LiberationSans-Bold.ttf
    ${R}/fonts/DejaVuSans.ttf
    ${R}/fonts/DejaVuSans-Bold.ttf
    ${R}/fonts/DSEG7Classic-Bold.ttf
    # Shell: header, home and standalone screens, new-user window, chooser arrow.
    ${R}/images/shell/shell_cancel_down.png
    ${R}/images/shell/shell_cancel_normal.png
    ${R}/images/shell/shell_chooser_arrow.png
    ${R}/images/shell/shell_close_down.png
    ${R}/images/shell/shell_close_normal.png
    ${R}/images/shell/shell_counter_background.png
    ${R}/images/shell/shell_counter_overlay.png
    ${R}/images/shell/shell_down.png
    ${R}/images/shell/shell_down_down.png
    ${R}/images/shell/shell_enter_down.png
    ${R}/images/shell/shell_enter_normal.png
    ${R}/images/shell/shell_guide_bar.png
    ${R}/images/shell/shell_lessons_banner.png
    ${R}/images/shell/shell_load_down.png
    ${R}/images/shell/shell_load_normal.png
    ${R}/images/shell/shell_next_lesson_panel.png
    ${R}/images/shell/shell_notches_off_down.png
    ${R}/images/shell/shell_notches_off_normal.png
    ${R}/images/shell/shell_notches_on_down.png
    ${R}/images/shell/shell_notches_on_normal.png
    ${R}/images/shell/shell_preset_box_background.png
    ${R}/images/shell/shell_progress_fill.png
    ${R}/images/shell/shell_progress_frame.png
    ${R}/images/shell/shell_progress_track.png
    ${R}/images/shell/shell_reset_down.png
    ${R}/images/shell/shell_reset_normal.png
    ${R}/images/shell/shell_save_down.png
    ${R}/images/shell/shell_save_normal.png
    ${R}/images/shell/shell_screen_frame.png
    ${R}/images/shell/shell_sidebar_close_down.png
    ${R}/images/shell/shell_sidebar_close_normal.png
    ${R}/images/shell/shell_sidebar_open_down.png
    ${R}/images/shell/shell_sidebar_open_normal.png
    ${R}/images/shell/shell_star.png
    ${R}/images/shell/shell_star_row.png
    ${R}/images/shell/shell_start_lesson.png
    ${R}/images/shell/shell_start_lesson_down.png
    ${R}/images/shell/shell_status_background.png
    ${R}/images/shell/shell_status_overlay.png
    ${R}/images/shell/shell_up.png
    ${R}/images/shell/shell_up_down.png
    ${R}/images/shell/shell_user_background.png
)
