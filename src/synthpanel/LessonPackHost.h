#pragma once

#include <juce_core/juce_core.h>

/*  What the lesson-pack chooser needs from the shell that owns it: where the
    installed packs are, which one the user is on, switching packs (the shell
    checks the name and loads the pack), the download offer, the question before
    leaving the current screen, and a notice to the user. Message thread only.
*/
class LessonPackHost
{
public:
    virtual ~LessonPackHost() = default;

    /** The folder whose subfolders are the installed lesson packs. */
    virtual juce::File getLessonPacksFolder() = 0;
    virtual juce::String getCurrentLessonPackName() = 0;
    /** False when the pack could not be loaded (or its name is not a pack's). */
    virtual bool changeLessonPack (const juce::String& packName, bool showLoading) = 0;
    virtual void requestLessonPackInfo (bool withPack, const juce::String& pack) = 0;
    virtual bool confirmLeaveModule (const juce::String& question, bool returnHome, bool allowHelpVideo) = 0;
    virtual void showLessonPackNotice (const juce::String& title, const juce::String& message) = 0;
};
