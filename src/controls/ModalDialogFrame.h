#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The frame of the program's small modal windows: a light grey window of a
    fixed size with the system's title bar and a close button, around content
    that the subclass owns. A subclass shows its content with showModally and
    clears it again in its own destructor (the content dies before this base).
*/
class ModalDialogFrame : public juce::DialogWindow
{
protected:
    explicit ModalDialogFrame (const juce::String& title);

    /** Shows `content` at its own size, centred on `window` while that is showing (else on the
        screen), and makes the window modal; with `runModally` returns only once it has been closed. */
    void showModally (juce::Component& content, bool runModally, juce::Component* window = nullptr);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalDialogFrame)
};
