#pragma once

#include "gui/ShellDialogs.h"
#include "synthpanel/SynthHostOwner.h"

#include <juce_core/juce_core.h>

#include <functional>

class UserProfile;

/*  What a screen (home, lesson, quiz, task, standalone, the videos and the
    table of contents) may use of the shell that shows it: the header's status
    text, guide line and stars, the modal dialogs, launching and leaving a
    screen, the current user and lesson, what the shell keeps about the screen
    it shows, and, as a synth host, the audio device and mixer. The shell
    implements it; a screen names nothing else of the shell. Message thread
    only.
*/
class ScreenHost : public SynthHostOwner
{
public:
    ~ScreenHost() override = default;

    // The header
    virtual juce::String getStatusText() const = 0;
    virtual void setStatusText (const juce::String& text, juce::NotificationType notification, bool temporary) = 0;
    virtual void setGuideText (const juce::String& text) = 0;
    virtual void showStarRating (int stars) = 0;
    virtual void clearStarRating() = 0;
    /** Whether the header's "Send Score" command may be chosen (a checked patch has a score). */
    virtual void setSendScoreEnabled (bool enabled) = 0;
    /** Repaints the header and the frame around the screen. */
    virtual void repaintShell() = 0;
    /** The word the header shows for a rating of 0 to 3 stars, untranslated. */
    static juce::String getStarWord (int stars);

    // Dialogs and the current user
    virtual ShellDialogs& getDialogs() = 0;
    virtual UserProfile& getUserProfile() = 0;

    // Launching and leaving screens
    virtual void launchModule (int kind, bool allowHelpVideo) = 0;
    virtual void launchCurrentLesson() = 0;
    virtual bool confirmLeaveModule (const juce::String& question, bool returnHome, bool allowHelpVideo) = 0;
    virtual void showErrorAndGoHome (const juce::String& message) = 0;
    /** Plays the help video `videoName` ("Chal1", "Quiz", ...) when the user wants help videos
        played automatically, and marks `watchedFlag` watched. `afterClose`, when given, is what
        the asking screen wants done once the video's window has closed: the shell runs it once,
        after deleting the window, also when other videos (a help video, a lesson's or a pack's)
        were opened in the window after this one; it is dropped only when the window asks for the
        next lesson. Nothing is played, and nothing kept, for a user who turned automatic help
        videos off. */
    virtual void launchHelpVideoIfAutomatic (const juce::String& videoName, const juce::String& watchedFlag,
                                             std::function<void()> afterClose = {}) = 0;
    /** The help-video window was closed, or its "NEXT LESSON" pressed (`nextLesson`): the shell
        carries on from there once the window's own event has returned. */
    virtual void helpVideoWindowFinished (bool nextLesson) = 0;

    // What the shell keeps about the screen it shows
    /** A lesson, quiz or task runs: before a window or a help video the shell pauses the screen's
        media, and the table of contents marks the running lesson's Go button. Launching a screen
        sets or clears it; a screen clears it when it has finished and sets it when it starts over. */
    virtual bool isLessonInProgress() const = 0;
    virtual void setLessonInProgress (bool inProgress) = 0;
    /** From a launch until the launched screen is shown: Go buttons ignore clicks meanwhile. A
        lesson that starts its content before the shell shows it ends this itself. */
    virtual bool isScreenLoading() const = 0;
    virtual void setScreenLoading (bool loading) = 0;
    /** Whether the lesson now launched was started from the home screen (its start button) rather
        than from the table of contents, whose items the next home screen then refreshes. */
    virtual void setLessonStartedFromHome (bool fromHome) = 0;

    // The current lesson
    /** The current lesson's "Index.xml" and "Demo.mp4", in the folders of the pack that holds the
        lesson (an add-on pack's lessons lie among its host pack's), whichever pack is shown. */
    virtual juce::File getCurrentLessonIndexFile() = 0;
    virtual juce::File getDemonstrationVideo() = 0;
    /** Logs a usage event of the current lesson ("pack", "name", "section", "type", then `extra`),
        only while both the program's and the user's analytics consents are given. */
    virtual void logLessonEvent (const juce::String& eventName, const juce::StringPairArray& extra) = 0;

    // The audio device, for players that open it themselves (the video library)
    virtual juce::String getAudioOutputDeviceName() = 0;
    virtual juce::String getAudioDeviceTypeName() = 0;
};
