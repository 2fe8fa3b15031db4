#pragma once

#include "CourseOutputs.h"

#include <juce_core/juce_core.h>

/*  The pack-list entry of an add-on pack: what a lesson-pack service offers for it, as the
    download window reads it. A pack source (content/packs/<pack>.json) gives the pack's own
    attributes and its folder in the project:

        { "folder": "resources/AddOnPacks/<pack>", "name", "displayName", "version",
          "minimumVornixVersion", "description" }

    The install items follow from what the course writes into that folder: the pack's outline
    folder (Challenges/<name>, its Master.xml), every lesson folder and demonstration folder of
    the pack's lessons, and last the launch video (Demonstrations/<name>/Launch.mp4) as the item
    named "Launch". The download window switches to a pack once that item is installed, so it
    comes last: the pack opens only when all its lessons are in place. Each item is one archive
    that creates the folder or file it is named after; its size is the unpacked size in MB
    (1,000,000 bytes), rounded up to 0.01. The entry is made from the files as they lie in the
    project, after every other output is in place.
*/
namespace PackListEntry
{
/** The entry of one pack source as the text of <folder>/pack-list-entry.xml; `entry` gets its
    path and source for the manifest. Problems (a file of the pack folder no item installs, a
    missing outline or launch video) go to `errors`, and the text is empty then. */
juce::String make (const juce::File& packSource, const juce::File& projectRoot,
                   const juce::Array<CourseOutputs::Entry>& outputs, CourseOutputs::Entry& entry,
                   juce::StringArray& errors);

/** The name of the item that carries the launch video. */
constexpr const char* kLaunchItemName = "Launch";
/** The file name of an entry inside its pack folder. */
constexpr const char* kFileName = "pack-list-entry.xml";
} // namespace PackListEntry
