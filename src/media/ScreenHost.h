#pragma once

#include "media/ShellDialogs.h"
#include "synthpanel/SynthHostOwner.h"

#include <juce_core/juce_core.h>

class UserProfile;

/*  What a screen (home, lesson, quiz, task, standalone, the videos and the
    table of contents) may use of the shell that shows it: the header's status
    text, guide line and stars, the modal dialogs, launching and leaving a
    screen, the current user and lesson, and, as a synth host, the audio device
    and mixer. The shell implements it; a screen names nothing else of the
    shell. Message thread only.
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
    virtual void launchHelpVideoIfAutomatic (const juce::String& videoName, const juce::String& watchedFlag,
                                             bool afterStartTimer = false, bool afterShowChallenge = false,
                                             bool afterStartChecking = false, bool afterStartFinishing = false) = 0;
    /** The help-video window was closed or asked for the next lesson (its flag is set): the shell
        carries on from there once the window's own event has returned. */
    virtual void helpVideoWindowFinished() = 0;

    // The current lesson
    virtual juce::File getCurrentLessonIndexFile() = 0;
    virtual juce::File getDemonstrationVideo (bool resolveHostedPack) = 0;
    /** Logs a usage event of the current lesson ("pack", "name", "section", "type", then `extra`),
        only while both the program's and the user's analytics consents are given. */
    virtual void logLessonEvent (const juce::String& eventName, const juce::StringPairArray& extra) = 0;

    // The audio device, for players that open it themselves (the video library)
    virtual juce::String getAudioOutputDeviceName() = 0;
    virtual juce::String getAudioDeviceTypeName() = 0;
};
