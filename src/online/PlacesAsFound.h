#pragma once

#include "online/packs/InstallFolders.h"

#include <juce_core/juce_core.h>

/*  Where the student finds a file of theirs that a pack's download, update or removal kept or
    left, as a line of text an alert can show: the place as the student sees it, never an install
    key or a group's name.
*/

/** `place` as the student finds it. Of the install folders that hold it the deepest decides: in
    the presets folder, which the preset chooser lists, "Presets/<path inside it>"; in the
    documents folder "<its own name>/<path inside it>" ("Documents/Vornix/Bass (your own)"); in
    the program's own folders, or outside them all, its full path. The home folder shows as "~". */
juce::String describePlaceAsFound (const juce::File& place, const InstallFolders& folders);

/** Each of `places` as the student finds it, one a line, each once, in their order. */
juce::String listPlacesAsFound (const juce::Array<juce::File>& places, const InstallFolders& folders);
