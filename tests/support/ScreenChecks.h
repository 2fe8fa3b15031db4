#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Pixel checks of what a user sees of a component: rendered snapshots of the
    real components, compared with and without the part a check is about.
*/
namespace ScreenChecks
{
/** The share of a caption's strokes that show on the rendered `host`: where the caption's
    own drawing has ink, the picture with the caption must differ from the picture without it
    by a clear step in brightness (the stroke is neither covered nor lost in its background). */
float visibleStrokeShare (juce::Component& host, juce::Label& caption);

/** The rows of `host` (in its own coordinates) where `caption` puts ink; empty when it draws none. */
juce::Range<int> inkRows (juce::Component& host, juce::Label& caption);

/** Whether `label` draws every character of its text: squeezed no further than it allows,
    never shortened with an ellipsis. Compares its picture with the picture it draws when it
    may squeeze without limit, which never shortens a text. */
bool drawsWholeText (juce::Label& label);

/** Whether the dialog stands centred over `window` (their centres at most 2 pixels apart on the
    screen) and the display itself shows the dialog's content there: at the window's centre and
    at two points near it. `detail` tells where both stand. */
bool showsCentredOver (juce::ResizableWindow& dialog, juce::Component& window, juce::String& detail);
} // namespace ScreenChecks
