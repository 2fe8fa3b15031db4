#include "shared/ResourcePaths.h"

juce::String gPathSeparator;
juce::String gResourcesPath;
juce::String gAudioResourcesPath;

juce::File getLessonPackMasterFile (const juce::String& pack)
{
    return juce::File (gResourcesPath + "Challenges" + gPathSeparator + pack + gPathSeparator + "Master.xml");
}

bool isSafeLessonPackName (const juce::String& name)
{
    // A pack name names one folder of "Challenges": never a path.
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\")
        && ! name.containsChar (0);
}
