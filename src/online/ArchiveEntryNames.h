#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/*  The names of a ZIP archive's entries as the bytes its central directory
    holds. juce::ZipFile decodes each name leniently (bytes that are not UTF-8
    turn into other characters, a stray byte can even end the name early), so
    whether an entry may be unpacked is decided on these bytes, before any path
    is made from it. Only the plain ZIP layout is read (no ZIP64, no comment
    longer than the format allows); anything else is no directory.
*/

/** The raw entry names of `archive`, in directory order; nullopt when its directory cannot be read. */
std::optional<std::vector<std::string>> readArchiveEntryNames (const juce::File& archive);

/** An entry name (its raw bytes) that unpacks only below its folder: valid UTF-8 without a zero
    byte, relative, no drive letter, no backslash, and no empty, "." or ".." component (a folder
    entry may end in one "/"). Decided from the name alone: nothing on disk is looked at. */
bool isSafeArchiveEntryName (std::string_view name);
