#pragma once

#include <juce_core/juce_core.h>

/*  Lesson-pack checks and the merge of an add-on pack's lessons into its host
    pack's section of a user's course outline. The answers are the short texts
    the shell turns into its messages.
*/

namespace LessonPackResult
{
    inline const juce::String proceed        { "continue" };
    inline const juce::String updateProgram  { "Update Vornix" };
    inline const juce::String masterMissing  { "Master file missing" };
    inline const juce::String masterCorrupt  { "Element missing or corrupt" };
    inline const juce::String hostMissing    { "Host pack missing" };
    inline const juce::String backupFailed   { "Backup failed" };
}

/** The version a pack needs when its master file does not say. */
constexpr int kDefaultMinimumProgramVersion = 131;

/** "Update Vornix" when the master file parses and asks for a newer program than this one, else "continue". */
juce::String checkLessonPackMinimumVersion (const juce::File& masterFile);

/** Merges the lessons of an add-on pack's master root into the host section of `master`, in memory.
    A lesson the pack already put into the section (same "name", "lessonPack" the pack) is not added
    again, so merging a newer version of the pack adds only its new lessons and leaves every other
    lesson, with its progress, as it was. Answers "continue", or "Host pack missing" (outline unchanged). */
juce::String mergeAddOnLessons (juce::XmlElement& master, const juce::XmlElement& packRoot);

/** The "version" of a pack's master root; a master file without one is version 0. */
int getLessonPackVersion (const juce::XmlElement& packRoot);

/** Whether the pack whose master file this is no longer lists a lesson of this name: true only when
    the master file is there and reads, so a pack that is not installed is never taken for one that
    dropped the lesson. */
bool isLessonDroppedFromPack (const juce::File& masterFile, const juce::String& lessonName);

/** Whether the pack whose master root this is lists no lesson of this name. */
bool isLessonDroppedFromPack (const juce::XmlElement& packRoot, const juce::String& lessonName);

/** The folder of a pack inside the resources' "Challenges" folder; a null File when the name is
    not a plain folder name or the folder would lie outside the resources. */
juce::File getLessonPackFolder (const juce::File& resourcesFolder, const juce::String& packName);

/** The pack's "Master.xml", checked like getLessonPackFolder. */
juce::File getLessonPackMasterFile (const juce::File& resourcesFolder, const juce::String& packName);
