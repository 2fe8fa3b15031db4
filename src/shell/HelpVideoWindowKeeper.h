#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class HelpVideoWindow;
class ScreenHost;

/*  The help-video window's life, for the shell that owns it: opens the window
    for a video (or plays the video in the window already open), takes the
    window's close or its request for the next lesson, and carries on from
    there when the shell's asynchronous update asks it to.

    What the asker of a video wants done once the window closes (show the
    challenge, check the patch, show the main window) is kept with the window:
    a video opened over another adds its own to the other's, and when the
    window finally closes each runs once, in the order they were asked for,
    after the window has been deleted. A window that asks for the next lesson
    drops them: the lesson they were for is left.

    Message thread only.
*/
class HelpVideoWindowKeeper
{
public:
    /** The windows report to `shell`, on which the next lesson is launched too; `shellUpdate` is
        the shell's asynchronous update, which calls serveRequests. */
    HelpVideoWindowKeeper (ScreenHost& shell, juce::AsyncUpdater& shellUpdate);
    ~HelpVideoWindowKeeper();

    /** The shell is going: every window is deleted (its player and watcher stop first) and
        nothing more runs. */
    void deleteWindows();

    /** Plays `videoPath` on the output device `outputDeviceName` in the open window, or in a new
        one, titled `title` either way. A new window offers "NEXT LESSON" when `offerNextLesson`:
        the video is then the lesson `title`'s, and the next lesson is the one after it. With no
        output device nothing plays, and `afterClose` runs as if its window had closed at once. */
    void open (const juce::String& videoPath, const juce::String& title, bool offerNextLesson,
               const juce::String& outputDeviceName, std::function<void()> afterClose);

    /** The open window was closed, or asked for the next lesson: it waits for serveRequests. */
    void finished (bool nextLesson);

    /** Deletes the windows that have finished; once none is open, calls onLastWindowGone; then
        runs the follow-ups of the windows that were closed and goes to the next lesson when a
        window asked for it. A video that a follow-up opens plays in a window of its own. */
    void serveRequests();

    /** The window of the last video opened, also once it has finished, until it is deleted. */
    HelpVideoWindow* getWindow() const;
    /** Whether a window plays (or shows) a video and has not finished. */
    bool isOpen() const { return window != nullptr; }
    /** Whether a window's close, or a video that could not play, waits for serveRequests. */
    bool isClosePending() const { return ! finishedWindows.empty(); }
    bool isNextLessonRequested() const { return nextLessonRequested; }

    /** The main window has just come on screen: the open window, which stood in the middle of the
        screen while there was nothing to stand over, moves over it and stays in front of it. */
    void mainWindowShown (juce::Component& mainWindow);

    /** The audio settings changed: the open window's video follows the synthesizer's device. */
    void routeAudioToSynthDevice();

    /** Called by serveRequests once no window is open any more, before the follow-ups run. */
    std::function<void()> onLastWindowGone;

private:
    struct FinishedWindow
    {
        std::unique_ptr<HelpVideoWindow> window;
        std::vector<std::function<void()>> followUps;
    };

    ScreenHost& shell;
    juce::AsyncUpdater& shellUpdate;

    std::unique_ptr<HelpVideoWindow> window;
    /** Of every video the open window has been asked to play, in that order. */
    std::vector<std::function<void()>> followUps;
    /** The lesson whose video offered "NEXT LESSON" last. */
    juce::String nextLessonName;

    std::vector<FinishedWindow> finishedWindows;
    bool nextLessonRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpVideoWindowKeeper)
};
