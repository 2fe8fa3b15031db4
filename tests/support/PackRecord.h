#pragma once

#include <juce_core/juce_core.h>

/*  The download record of a Resources folder as a test needs it: the course lists and counts only
    the lessons of packs the record says are installed, so a test whose user's course holds lessons
    of a pack it lays out by hand records that pack too.
*/

/** Records in `resources`' download record every item of the pack-list entry `pack` as installed,
    as a download from the download window leaves them but without the lists of their files (an
    item recorded so is the pack's where it lies). Keeps what the record held. */
bool recordPackInstalled (const juce::File& resources, const juce::XmlElement& pack);

/** The same for packs of one item each, named `packNames`, whose files are not laid out. */
bool recordPacksInstalled (const juce::File& resources, const juce::StringArray& packNames);
