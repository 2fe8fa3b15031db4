#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/*  Files that once stopped, froze or crashed a reader of the program, and the
    other kinds of file no reader may trust: each is made in a folder under the
    name given, with the extension the reader under test expects.
*/
struct HostileFile
{
    juce::String what;
    juce::File file;
};

/** Makes every hostile file in `folder`, each named after what it is plus `extension`. */
std::vector<HostileFile> makeHostileFiles (const juce::File& folder, const juce::String& extension);

/** Makes one hostile file (by its `what`) at `target`; false when there is no such kind. */
bool makeHostileFile (const juce::String& what, const juce::File& target);

/** An empty element `tagName` with one attribute more than any reader takes on one element. */
juce::String makeOverfullElementText (const juce::String& tagName);

/** The kinds makeHostileFiles makes, in order. */
juce::StringArray getHostileFileKinds();

/** Every regular file under a folder with its content, and every other entry by name,
    so a test can tell that nothing was written, changed or lost. */
using FolderSnapshot = std::map<juce::String, juce::String>;
FolderSnapshot takeFolderSnapshot (const juce::File& folder);
