/*
 * Times one challenge-progress save in a large user profile. It writes a user file of 50 levels of
 * 10 lessons to a temporary folder and loads it through a UserProfile built on real settings and
 * analytics objects. It then saves the same ChallengeProgress record on every iteration and
 * reports the file's size after the last save.
 */
#include "lessons/ChallengeProgress.h"
#include "online/AnalyticsSession.h"
#include "shell/SettingsFile.h"
#include "users/AlertProblemReportHost.h"
#include "users/UserProfile.h"

#include <benchmark/benchmark.h>

namespace
{
// 50 × 10 = 500 lessons.
constexpr int kLevels = 50;
constexpr int kLessonsPerLevel = 10;

/** A user file of 500 lessons, every one with a score, the current one in the middle. */
juce::File writeLargeUserFile (const juce::File& folder)
{
    juce::XmlElement props ("props");
    props.setAttribute ("username", "Bench");
    props.setAttribute ("currentSection", kBuiltInLessonPackName);
    // "Level 25" and "Lesson 25.5" match the names the loop gives l = 25, i = 5, which puts the
    // current lesson in the middle of the file.
    props.setAttribute ("currentLevel", "Level 25");
    props.setAttribute ("currentLesson", "Lesson 25.5");
    auto* section = props.createNewChildElement ("master")->createNewChildElement ("section");
    section->setAttribute ("name", kBuiltInLessonPackName);

    for (int l = 0; l < kLevels; ++l)
    {
        auto* level = section->createNewChildElement ("level");
        level->setAttribute ("name", "Level " + juce::String (l));
        level->setAttribute ("path", "Level " + juce::String (l));
        for (int i = 0; i < kLessonsPerLevel; ++i)
        {
            auto* lesson = level->createNewChildElement ("lesson");
            lesson->setAttribute ("name", "Lesson " + juce::String (l) + "." + juce::String (i));
            // A path reuses only i, so it is unique within its level, while the name also carries
            // the level number.
            lesson->setAttribute ("path", "Lesson " + juce::String (i));
            lesson->setAttribute ("type", "challenge");
            lesson->setAttribute ("ul", "true");
            lesson->setAttribute ("finished", "true");
            lesson->setAttribute ("score", 2);
        }
    }

    const auto file = folder.getChildFile ("Bench.syn");
    props.writeTo (file);
    return file;
}
} // namespace

// What one check costs on the message thread: the challenge's record replaces
// the lesson's old one and the whole user file is written safely (temporary
// file, then rename).
static void BM_SaveChallengeRecordIn500LessonUserFile (benchmark::State& state)
{
    // createTempFile gives a new name, and the next line turns that name into a directory.
    const auto folder = juce::File::createTempFile ("vornix-bench");
    folder.createDirectory();
    AlertProblemReportHost alerts;
    SettingsFile settings { alerts };
    AnalyticsSession analytics;
    UserProfile profile (settings, analytics, folder);
    profile.setFile (writeLargeUserFile (folder).getFullPathName(), true);
    // The benchmark is skipped unless loading also leaves a current lesson element set.
    if (! profile.load() || gCurrentLessonElement == nullptr)
    {
        state.SkipWithError ("the user file did not load");
        return;
    }

    ChallengeProgress progress;
    progress.presetCount = 3;
    progress.playOrder = { 4, 1, 0, 3, 2, 5 };
    progress.retryList = { 1 };
    progress.bestStars = { 3.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f };

    for (auto _ : state)
        profile.saveLessonProgress (progress.toXml());

    // The size is read after the last save of the loop.
    state.counters["fileBytes"] = (double) profile.getFile().getSize();
    folder.deleteRecursively();
}
BENCHMARK (BM_SaveChallengeRecordIn500LessonUserFile)->Unit (benchmark::kMillisecond);
