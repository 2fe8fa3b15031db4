#pragma once

#include "online/packs/InstallFolders.h"

#include <juce_core/juce_core.h>
#include <optional>

/*  What the program kept of the student's beside a pack's items, as the download record notes it:
    one <keptFile pack="..." key="..." path="..." for="..." mark="..."/> child of the record's root
    per keep (planKeepingBeside), both paths below the folder of the install key: "path" is the
    "<name> (your own)" the keep made, which holds what was the student's (the place itself, or
    their entries at their paths inside it), "for" the place it was made beside, and "mark" the mark
    the keep wrote into the name ("your own", "propio"; see getKeptNameMarks), which rows noted
    before marks were recorded lack. Noted before the first rename of the keep; only what the
    program itself moved is noted.
    A removal gives each its name back once that is free again (readKeepsToGiveBack says which);
    whatever tells the student where their files are reads the same places.
*/
struct KeptFile
{
    juce::String key, path, originalPath;
    /** The mark the keep wrote into the kept name; empty for a row noted before marks were
        recorded, and where nothing was renamed ("path" is "for"). Not part of which keep it is. */
    juce::String mark;

    /** Where it now is in `folders`; a null File when it cannot lie inside them. */
    juce::File locate (const InstallFolders& folders) const;
    /** Where it stood in `folders`; a null File when that cannot lie inside them. */
    juce::File locateOriginal (const InstallFolders& folders) const;

    /** Whether it can be read from the record as it stands: a known key, and both paths below its
        folder, never out of it. */
    bool isSafe() const;

    bool operator== (const KeptFile& other) const
    {
        return key == other.key && path == other.path && originalPath == other.originalPath;
    }
};

/** `file` kept as `keptAs`, both in `folders` below the folder of `key`, with the mark `keptAs`
    carries; none when either does not lie there. */
std::optional<KeptFile> makeKeptFile (const InstallFolders& folders, const juce::String& key, const juce::File& file,
                                      const juce::File& keptAs);

/** Notes `kept` for `packName` in the record's root (each once). */
void noteKeptFiles (juce::XmlElement& root, const juce::String& packName, const juce::Array<KeptFile>& kept);

/** What the record notes as kept for `packName`; rows whose key or paths are not safe are left out. */
juce::Array<KeptFile> readKeptFiles (const juce::XmlElement& root, const juce::String& packName);

/** Forgets `kept` of `packName` in the record's root. */
void forgetKeptFiles (juce::XmlElement& root, const juce::String& packName, const juce::Array<KeptFile>& kept);
