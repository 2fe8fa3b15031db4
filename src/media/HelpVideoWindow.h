#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ScreenHost;
class HelpVideoComponent;

/*  The separate window of help videos and of lessons shown as a video: opens
    centred over the program's window in front (as the program's dialogs do),
    holds the player, keeps its proportions, and on closing tells the shell that
    it was closed, which then deletes the window.
*/
class HelpVideoWindow : public juce::DocumentWindow
{
public:
    HelpVideoWindow (ScreenHost* shell, const juce::String& title, bool offerNextLesson);
    /** The player (and its video) goes before the window it draws into. */
    ~HelpVideoWindow() override;

    /** Plays `path` on the output device `outputDeviceName`, the window titled `title` (a lesson's
        name, a pack's, or "Help Video"): the title names the video shown, also when it replaces
        another video in this window. */
    void playHelpVideo (const juce::String& path, const juce::String& title, const juce::String& outputDeviceName);
    void closeButtonPressed() override;

    HelpVideoComponent& getPlayer() { return *content; }

private:
    ScreenHost* shell;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<HelpVideoComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpVideoWindow)
};
