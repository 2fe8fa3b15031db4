#include "FuzzSupport.h"
#include "online/AnalyticsSession.h"
#include "shell/SettingsFile.h"
#include "users/UserProfile.h"

// A user file loaded as the shell loads it: read, migrated, cursors found, written
// back. A file that loads must leave cursors that point into the loaded document.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    const auto file = getScratchFolder().getChildFile ("User.syn");
    writeInput (file, data, size);

    IgnoredProblems problems;
    SettingsFile settings { problems };
    AnalyticsSession analytics;
    UserProfile profile (settings, analytics, getScratchFolder());
    profile.setProblemReportHost (&problems);
    profile.setFile (file.getFullPathName(), true);

    if (profile.load())
    {
        profile.findCurrentLevelAndLesson();
        profile.updateLessonsPassed();
        profile.getCurrentLessonFolder ("Brimvale");
        profile.save();
    }

    return 0;
}
