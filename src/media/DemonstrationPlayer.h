#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ScreenHost;

/*  The panel that plays a lesson's demonstration video on the lesson and task
    screens: a video surface with play/stop, start over, a time slider and a
    speed box under it. The screens reach it only through these calls, so the
    real player and a stand-in can serve the same screens.

    Visibility goes through juce::Component::setVisible, which a player
    overrides so that a playing video pauses before the panel hides and its
    separate video window follows the panel. Message thread only.
*/
class DemonstrationPlayer : public juce::Component
{
public:
    ~DemonstrationPlayer() override = default;

    /** Loads `path` when it names an existing file; `autoStart` plays it about 300 ms later. */
    virtual void loadVideoIfExists (const juce::String& path, bool autoStart) = 0;

    /** Pauses a playing video; nothing happens otherwise. */
    virtual void pauseVideo() = 0;

    /** Hides the panel and keeps its video window from reappearing until allowVideoWindow(). */
    virtual void hidePanel() = 0;

    /** Lets the video window show again after hidePanel(). */
    virtual void allowVideoWindow() = 0;

    /** Starts the watcher afresh; its first wake-up starts playback. */
    virtual void restartWatcher() = 0;

    /** Sends the video's sound to the output device the shell now uses. */
    virtual void routeAudioToSynthDevice() = 0;

    /** Gives the play button the space bar as its shortcut. */
    virtual void addPlayShortcut() = 0;

    /** Removes every shortcut of the play button (a lesson without a demonstration). */
    virtual void clearPlayShortcuts() = 0;
};

/** Builds the demonstration player for a screen; `vidY` is the top of the video inside the panel. */
std::unique_ptr<DemonstrationPlayer> createDemonstrationPlayer (ScreenHost* shell, int vidY);
