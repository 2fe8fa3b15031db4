#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The program's file choosers: the framework's own browser in its dialog box (the native
    dialogs of the desktop would not speak the program's language), run modally over the program
    window in front, where the program's other dialogs open. Escape pressed in the file-name field
    cancels, as the chooser's cancel key does. Message thread only; each call returns once the
    user has chosen (the file) or cancelled (a default File).
*/
namespace ModalFileChooser
{
/** Asks for one existing file, starting in `startFolder`; `filter` (not owned; null for all files)
    decides which files are listed besides the folders. */
juce::File chooseFileToOpen (const juce::String& title, const juce::File& startFolder,
                             const juce::FileFilter* filter = nullptr);

/** Asks where to save, proposing `proposed` (a file, or a folder to start in); warns before
    replacing a file. */
juce::File chooseFileToSave (const juce::String& title, const juce::File& proposed);
} // namespace ModalFileChooser
