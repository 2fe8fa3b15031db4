/*
 * Defines the shell's process-wide values with their starting values, plus small accessors that
 * read them or build paths from them.
 */
#include "users/ShellState.h"

#include "platform/PlatformFolders.h"

juce::File gSettingsFile;
bool gAnalyticsEnabled = false;

juce::String gPathSeparator;
juce::String gResourcesPath;
juce::String gAudioResourcesPath;
juce::String gPendingLessonPackName;
juce::StringArray gMidiInputNames;
int gSidebarWidth = -7;
int gScreenWidth = 0;
int gScreenHeight = 0;

bool g_lessonInProgress = false;
bool gScreenLoading = false;
bool gScreenShown = true;
bool gLessonStartedFromHome = true;

bool gHelpVideoClosed = false;
bool gHelpVideoNextLesson = false;

// Built by plain concatenation, so gResourcesPath and gPathSeparator must be set first. The pack
// name is joined in unchecked.
juce::File getLessonPackMasterFile (const juce::String& pack)
{
    return juce::File (gResourcesPath + "Challenges" + gPathSeparator + pack + gPathSeparator + "Master.xml");
}

bool isAnalyticsEnabled()
{
    return gAnalyticsEnabled;
}

juce::File getDefaultSettingsFile()
{
    // The folder and file names are fixed; only the application-data folder depends on the
    // platform.
    return getApplicationDataFolder().getChildFile ("Vornix").getChildFile ("UsersMaster.xml");
}
