#pragma once

#include <juce_core/juce_core.h>

/*  Process-wide values of the shell that the screens, the choosers and the
    services read. All are touched on the message thread only, except the two
    help-video flags, which the help-video window sets before it triggers the
    top component's asynchronous update.
*/

/** The settings file; set by the shell's SettingsHolder when it reads the settings. */
extern juce::File gSettingsFile;
/** Whether usage analytics may be sent; every analytics event is logged only while it is true.
    Set from the settings when a user is loaded. */
extern bool gAnalyticsEnabled;
bool isAnalyticsEnabled();

/** The settings file's usual place: "Vornix/UsersMaster.xml" in the roaming application-data folder. */
juce::File getDefaultSettingsFile();

/** The separator every resource path is joined with. */
extern juce::String gPathSeparator;
/** The "Resources" folder beside the program, ending in a separator. */
extern juce::String gResourcesPath;
/** gResourcesPath + "Audio" + separator. */
extern juce::String gAudioResourcesPath;
/** A lesson pack the download window asked to open; consumed when it closes. */
extern juce::String gPendingLessonPackName;
/** Names of the MIDI inputs: filled at start, only ever extended. */
extern juce::StringArray gMidiInputNames;
/** 320 while the table of contents is shown, -7 while it is hidden. */
extern int gSidebarWidth;
/** The usable size of the main display. */
extern int gScreenWidth;
extern int gScreenHeight;

/** A lesson, quiz or task screen is running. */
extern bool g_lessonInProgress;
/** From a launch until the launched screen is shown. */
extern bool gScreenLoading;
/** False from a launch until the launched screen is shown; quit waits for it. */
extern bool gScreenShown;
/** Set by the home screen's start button, cleared by the table of contents. */
extern bool gLessonStartedFromHome;

/** Set by the help-video window when it is closed, or its "NEXT LESSON" is pressed. */
extern bool gHelpVideoClosed;
extern bool gHelpVideoNextLesson;

/** <resources>Challenges<sep><pack><sep>Master.xml */
juce::File getLessonPackMasterFile (const juce::String& pack);

/** Whether a lesson-pack name can only name a folder directly inside "Challenges". */
bool isSafeLessonPackName (const juce::String& name);
