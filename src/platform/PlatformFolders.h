#pragma once

#include <juce_core/juce_core.h>

/*  The folders the program keeps its files in, mapped onto the desktop's
    conventions: the XDG base and user directories where they are set, the
    usual folders under $HOME where they are not. None of these create a
    folder; callers create what they write into.
*/

/** The user's documents folder: XDG_DOCUMENTS_DIR from user-dirs.dirs, else ~/Documents. */
juce::File getDocumentsFolder();

/** The per-user application-data folder: $XDG_CONFIG_HOME when absolute, else ~/.config. */
juce::File getApplicationDataFolder();

/** The user's desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs, else ~/Desktop. */
juce::File getDesktopFolder();

/** Where a chooser of the user's own files opens: the desktop folder, else the documents folder,
    else the home folder, the first that exists. A chooser handed a folder that is not there
    would open in its parent with the folder's name as the file to choose. */
juce::File getFolderToChooseFilesIn();

/** The folder holding the running executable. */
juce::File getProgramFolder();

/** The "Resources" folder beside the executable: lesson content, sounds, help videos. */
juce::File getProgramResourcesFolder();


/** True when a file (not a folder) exists at this path. */
bool fileExists (const juce::File& file);
