#pragma once

#include "LessonWriter.h"

#include <juce_core/juce_core.h>

/*  Puts the staged course files into the project and keeps the manifest.
    Only files whose bytes differ are copied, so a run on unchanged sources
    changes nothing; files left over in a generated lesson's "Presets" and
    "Midi" folders are removed. The manifest (content/manifest.json) lists every
    output with its SHA-256 and the SHA-256 of each source it came from, so a
    test can tell when a committed output no longer matches its sources; for a
    video it also records its length and where its narration and its clips
    sound, so a test can measure the two apart.
*/
namespace CourseOutputs
{
struct Entry
{
    LessonWriter::Output output;
    double seconds = 0.0;   // media length, 0 for other files
    juce::var narration;    // media: where the narration sounds, [[start, end], ...] in seconds
    juce::var clips;        // media: where the example clips sound, the same way
};

/** Copies changed files from staging into the project; returns the changed paths. */
juce::StringArray syncIntoProject (const juce::Array<Entry>& entries, const juce::File& stagingRoot,
                                   const juce::File& projectRoot, juce::StringArray& errors);

/** Deletes files in the lessons' "Presets" and "Midi" folders that no entry names. */
juce::StringArray removeLeftovers (const juce::Array<Entry>& entries, const juce::File& projectRoot);

/** The manifest text for the entries as they now lie in the project. */
juce::String makeManifest (const juce::Array<Entry>& entries, const juce::File& projectRoot);

/** SHA-256 of a file as lower-case hex; empty when it does not read. */
juce::String sha256Of (const juce::File& file);

constexpr const char* kManifestPath = "content/manifest.json";
} // namespace CourseOutputs
