// Writes the course's lesson files from the sources in content/ with the program's own writers.
//   VornixCourse <project folder> <staging folder>
// Lessons are written into the staging folder first; only files whose bytes changed are copied
// into the project. Media the script made (listed in <staging>/media-outputs.json) join the
// manifest, content/manifest.json, which is rewritten only when it changes. scripts/course runs this.

#include "CourseOutputs.h"
#include "LessonWriter.h"
#include "engine/SynthOwner.h"
#include "synthpanel/SynthComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
/** The writing panel talks to no engine. */
class SilentOwner : public SynthOwner
{
public:
    void setParameter (int, float) override {}
    void applyPendingParameters() override {}
    double getTempo() override { return 120.0; }
    void stopAllVoicesQuickly() override {}
    void restartAudioDevice() override {}
    void applyPresetValues (const PresetValues&) override {}
};

/** The media entries the script recorded: [{ "path", "sources": [...], "seconds" }]. */
juce::Array<CourseOutputs::Entry> readMediaEntries (const juce::File& list)
{
    juce::Array<CourseOutputs::Entry> entries;

    if (! list.existsAsFile())
        return entries;

    const auto parsed = juce::JSON::parse (list);

    if (const auto* items = parsed.getArray())
        for (const auto& item : *items)
        {
            CourseOutputs::Entry entry;
            entry.output.relativePath = item.getProperty ("path", {}).toString();
            entry.seconds = item.getProperty ("seconds", 0.0);

            if (const auto* sources = item.getProperty ("sources", {}).getArray())
                for (const auto& source : *sources)
                    entry.output.sources.add (source.toString());

            entries.add (entry);
        }

    return entries;
}

void print (const juce::String& heading, const juce::StringArray& lines)
{
    for (const auto& line : lines)
        std::printf ("%s %s\n", heading.toRawUTF8(), line.toRawUTF8());
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;

    if (argc < 3)
    {
        std::fprintf (stderr, "usage: VornixCourse <project folder> <staging folder>\n");
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto project = cwd.getChildFile (argv[1]);
    const auto staging = cwd.getChildFile (argv[2]);

    auto sources = project.getChildFile ("content").getChildFile ("lessons")
                       .findChildFiles (juce::File::findFiles, true, "*.json");
    sources.sort();

    SilentOwner owner;
    SynthComponent panel (&owner);
    LessonWriter writer (project, staging, panel);

    for (const auto& source : sources)
        writer.writeLesson (source);

    if (! writer.getErrors().isEmpty())
    {
        for (const auto& error : writer.getErrors())
            std::fprintf (stderr, "error: %s\n", error.toRawUTF8());

        return 1;
    }

    juce::Array<CourseOutputs::Entry> entries;

    for (const auto& output : writer.getOutputs())
        entries.add ({ output, 0.0 });

    entries.addArray (readMediaEntries (staging.getChildFile ("media-outputs.json")));

    juce::StringArray errors;
    const auto changed = CourseOutputs::syncIntoProject (entries, staging, project, errors);
    const auto removed = CourseOutputs::removeLeftovers (entries, project);

    const auto manifestFile = project.getChildFile (CourseOutputs::kManifestPath);
    const auto manifest = CourseOutputs::makeManifest (entries, project);

    if (manifestFile.loadFileAsString() != manifest)
    {
        if (! manifestFile.replaceWithText (manifest, false, false, "\n"))
            errors.add (juce::String ("could not write ") + CourseOutputs::kManifestPath);
        else
            std::printf ("changed %s\n", CourseOutputs::kManifestPath);
    }

    print ("changed", changed);
    print ("removed", removed);

    for (const auto& error : errors)
        std::fprintf (stderr, "error: %s\n", error.toRawUTF8());

    std::printf ("%d lessons, %d files, %d changed, %d removed\n", sources.size(), entries.size(), changed.size(),
                 removed.size());
    return errors.isEmpty() ? 0 : 1;
}
