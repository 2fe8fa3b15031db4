#pragma once

#include <juce_core/juce_core.h>

class UserSettings;

/*  The numbered update steps that bring an older user file's course outline and
    settings up to date. Each step runs at most once per file; the file records
    the steps applied under "props" > "updates". The steps only change the
    document; UserProfile::applyLessonUpdates backs the file up first and saves
    after each step.
*/

constexpr int kMigrationStepCount = 14;

/** Whether step `step` is recorded: "updates" has a child at that position whose "updateID" is the step. */
bool isMigrationStepRecorded (const juce::XmlElement& updates, int step);

/** Performs one step on the document; answers whether the step is to be recorded
    (every step but 12 always is; 12 only when it found the built-in pack's section). */
bool runMigrationStep (int step, juce::XmlElement& props, const juce::File& userFile, UserSettings& settings);
