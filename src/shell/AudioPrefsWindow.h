#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class TopComponent;

/*  The modal "MIDI and Audio Preferences" window on the shell's device
    manager: every choice takes effect at once; closing it saves the device
    state and tells the shell and the current screen.
*/
class AudioPrefsWindow : public juce::DialogWindow
{
public:
    static constexpr int kWidth = 587;
    static constexpr int kHeight = 392;

    /** Builds the window and runs it until it is closed. */
    explicit AudioPrefsWindow (TopComponent& top, bool runModally = true);
    ~AudioPrefsWindow() override;

    void closeButtonPressed() override;

private:
    TopComponent& top;
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefsWindow)
};
