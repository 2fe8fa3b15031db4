#include "online/PlacesAsFound.h"

namespace
{
/** What the preset chooser's folder is called where a place in it is named. */
constexpr const char* kPresetsFolderName = "Presets";

juce::String pathBelow (const juce::File& folder, const juce::File& place)
{
    return place.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
}

/** `place` by its full path, the home folder shown as "~". */
juce::String describeFullPath (const juce::File& place)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    if (place.isAChildOf (home))
        return "~/" + pathBelow (home, place);
    return place.getFullPathName();
}

/** The deepest of `folders` that holds `place`; a null File when none does. */
juce::File findDeepestHolder (const juce::File& place, const juce::Array<juce::File>& folders)
{
    juce::File deepest;
    for (const auto& folder : folders)
        if (folder != juce::File() && place.isAChildOf (folder) &&
            folder.getFullPathName().length() > deepest.getFullPathName().length())
            deepest = folder;
    return deepest;
}
} // namespace

juce::String describePlaceAsFound (const juce::File& place, const InstallFolders& folders)
{
    const auto holder = findDeepestHolder (place, {folders.library, folders.documents, folders.presets});
    if (holder == juce::File() || holder == folders.library)
        return describeFullPath (place);

    if (holder == folders.presets)
        return juce::String (kPresetsFolderName) + "/" + pathBelow (holder, place);

    // The documents folder by the name the student sees it under, unless it is the home folder itself.
    if (holder == juce::File::getSpecialLocation (juce::File::userHomeDirectory))
        return describeFullPath (place);
    return holder.getFileName() + "/" + pathBelow (holder, place);
}

juce::String listPlacesAsFound (const juce::Array<juce::File>& places, const InstallFolders& folders)
{
    juce::StringArray lines;
    for (const auto& place : places)
        lines.addIfNotAlreadyThere (describePlaceAsFound (place, folders));
    return lines.joinIntoString ("\n");
}
