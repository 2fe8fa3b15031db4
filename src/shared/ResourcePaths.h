#pragma once

#include <juce_core/juce_core.h>

/*  Where the program's resources lie: the "Resources" folder beside the
    program, which holds the lesson packs ("Challenges"), the demonstrations,
    the help videos and the response sounds ("Audio"). The shell sets the paths
    once while it is built; everything else reads them. Message thread only.
*/

/** The separator every resource path is joined with. */
extern juce::String gPathSeparator;
/** The "Resources" folder beside the program, ending in a separator. */
extern juce::String gResourcesPath;
/** gResourcesPath + "Audio" + separator. */
extern juce::String gAudioResourcesPath;

/** <resources>Challenges<sep><pack><sep>Master.xml */
juce::File getLessonPackMasterFile (const juce::String& pack);

/** Whether a lesson-pack name can only name a folder directly inside "Challenges". */
bool isSafeLessonPackName (const juce::String& name);
