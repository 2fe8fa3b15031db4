#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A small on/off box (challenge toggles, preferences, the new-user form, the
    controller strip's lock). Clicking toggles it. Shows nothing until its owner
    calls setOn or one of the show operations.
*/
class ChallengeButton : public juce::ImageButton
{
public:
    explicit ChallengeButton (const juce::String& name);
    ~ChallengeButton() override;

    /** Shows the picture for `on`, then sets the state; a change notifies the listeners. */
    void setOn (bool on);

    void showOnImage();
    void showOffImage();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Image onImage, pressedWhileOffImage, offImage, pressedWhileOnImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChallengeButton)
};
