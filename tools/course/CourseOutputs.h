#pragma once

#include "LessonWriter.h"

#include <juce_core/juce_core.h>

/*  Puts the staged course files into the project and keeps the manifest.
    Only files whose bytes differ are copied, so a run on unchanged sources
    changes nothing; files left over in a generated lesson's "Presets" and
    "Midi" folders are removed. The manifest (content/manifest.json) lists every
    output with its SHA-256 and the SHA-256 of each source it came from, so a
    test can tell when a committed output no longer matches its sources; for a
    video it also records its length, where its narration and its clips sound,
    so a test can measure the two apart, and what it was made of (its frames,
    clip renders, narration, encoder and tool versions), so a run can tell
    whether the committed video is still what the generator would make.
*/
namespace CourseOutputs
{
struct Entry
{
    LessonWriter::Output output;
    double seconds = 0.0;   // media length, 0 for other files
    juce::var narration;    // media: where the narration sounds, [[start, end], ...] in seconds
    juce::var clips;        // media: where the example clips sound, the same way
    juce::var inputs;       // media: what it was made of, as tools/course/make_media.py records it
};

/** The staged files whose bytes differ from the project's (or that the project lacks). */
juce::StringArray findChangedFiles (const juce::Array<Entry>& entries, const juce::File& stagingRoot,
                                    const juce::File& projectRoot);

/** Copies the files at `paths` from staging into the project; problems go to `errors`. */
void copyIntoProject (const juce::StringArray& paths, const juce::File& stagingRoot, const juce::File& projectRoot,
                      juce::StringArray& errors);

/** Files in the lessons' "Presets" and "Midi" folders that no entry names, and placeholders
    left in generated lesson folders. */
juce::StringArray findLeftovers (const juce::Array<Entry>& entries, const juce::File& projectRoot);

/** The manifest text for the entries as they now lie in the project. */
juce::String makeManifest (const juce::Array<Entry>& entries, const juce::File& projectRoot);

/** SHA-256 of a file as lower-case hex; empty when it does not read. */
juce::String sha256Of (const juce::File& file);

constexpr const char* kManifestPath = "content/manifest.json";
} // namespace CourseOutputs
