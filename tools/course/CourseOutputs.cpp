/*
 * Compares staged course files with the project, copies the differing ones, finds strays in
 * generated lesson folders and builds the manifest text. findChangedFiles feeds copyIntoProject,
 * while makeManifest hashes each file where it lies in the project, so it shows staged content
 * only after the copy has run.
 */
#include "CourseOutputs.h"

#include <juce_cryptography/juce_cryptography.h>

#include <set>

namespace CourseOutputs
{
juce::String sha256Of (const juce::File& file)
{
    juce::MemoryBlock bytes;

    // A missing or unreadable file yields an empty string, and the manifest stores that as the
    // hash instead of failing.
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return {};

    return juce::SHA256 (bytes).toHexString();
}

juce::StringArray findChangedFiles (const juce::Array<Entry>& entries, const juce::File& stagingRoot,
                                    const juce::File& projectRoot)
{
    juce::StringArray changed;

    for (const auto& entry : entries)
    {
        const auto& path = entry.output.relativePath;
        const auto source = stagingRoot.getChildFile (path);
        const auto target = projectRoot.getChildFile (path);

        // An entry whose staged file does not exist is never reported, whatever the project holds;
        // a project file that is missing counts as changed.
        if (source.existsAsFile() && ! (target.existsAsFile() && target.hasIdenticalContentTo (source)))
            changed.add (path);
    }

    return changed;
}

void copyIntoProject (const juce::StringArray& paths, const juce::File& stagingRoot, const juce::File& projectRoot,
                      juce::StringArray& errors)
{
    for (const auto& path : paths)
    {
        const auto target = projectRoot.getChildFile (path);

        // The parent folder is created first so new lesson folders can be written; a failure is
        // recorded and the remaining paths are still copied.
        if (! target.getParentDirectory().createDirectory() || ! stagingRoot.getChildFile (path).copyFileTo (target))
            errors.add ("could not write " + path);
    }
}

juce::StringArray findLeftovers (const juce::Array<Entry>& entries, const juce::File& projectRoot)
{
    std::set<juce::String> named;
    std::set<juce::String> lessonFolders;

    for (const auto& entry : entries)
    {
        named.insert (entry.output.relativePath);

        // Only folders holding an Index.xml entry count as generated lessons:
        // content/lessons/a/Index.xml marks content/lessons/a, and the set keeps each folder once.
        if (entry.output.relativePath.endsWith ("/Index.xml"))
            lessonFolders.insert (entry.output.relativePath.upToLastOccurrenceOf ("/", false, false));
    }

    juce::StringArray leftovers;

    for (const auto& folder : lessonFolders)
    {
        for (const auto* sub : { "Presets", "Midi" })
            for (const auto& file : projectRoot.getChildFile (folder).getChildFile (sub)
                                        .findChildFiles (juce::File::findFiles, false))
            {
                // Paths are rebuilt with forward slashes so they compare exactly with the entries'
                // relative paths; only the top level of each subfolder is scanned.
                const auto path = folder + "/" + sub + "/" + file.getFileName();

                if (named.count (path) == 0)
                    leftovers.add (path);
            }

        // The placeholder is listed whenever it exists, even when an entry names it.
        if (projectRoot.getChildFile (folder).getChildFile (".gitkeep").existsAsFile())
            leftovers.add (folder + "/.gitkeep");
    }

    return leftovers;
}

juce::String makeManifest (const juce::Array<Entry>& entries, const juce::File& projectRoot)
{
    // Sorting by path makes the text independent of the order the entries were read in.
    auto sorted = entries;
    std::sort (sorted.begin(), sorted.end(), [] (const Entry& a, const Entry& b)
               { return a.output.relativePath < b.output.relativePath; });

    juce::Array<juce::var> files;

    for (const auto& entry : sorted)
    {
        auto* file = new juce::DynamicObject();
        file->setProperty ("path", entry.output.relativePath);
        file->setProperty ("sha256", sha256Of (projectRoot.getChildFile (entry.output.relativePath)));

        // Length is stored as text with two decimals and left out when it is zero.
        if (entry.seconds > 0.0)
            file->setProperty ("seconds", juce::String (entry.seconds, 2));

        if (entry.narration.isArray())
            file->setProperty ("narration", entry.narration);

        if (entry.clips.isArray())
            file->setProperty ("clips", entry.clips);

        if (entry.inputs.getDynamicObject() != nullptr)
            file->setProperty ("inputs", entry.inputs);

        juce::Array<juce::var> sources;

        for (const auto& path : entry.output.sources)
        {
            auto* source = new juce::DynamicObject();
            source->setProperty ("path", path);
            source->setProperty ("sha256", sha256Of (projectRoot.getChildFile (path)));
            sources.add (juce::var (source));
        }

        file->setProperty ("sources", sources);
        files.add (juce::var (file));
    }

    auto* manifest = new juce::DynamicObject();
    manifest->setProperty ("generator", "scripts/course");
    manifest->setProperty ("files", files);
    // Line endings become LF with a final newline, matching how the file is written, so the text
    // comparison with the committed manifest does not fail on line endings alone.
    return juce::JSON::toString (juce::var (manifest)).replace ("\r\n", "\n") + "\n";
}
} // namespace CourseOutputs
