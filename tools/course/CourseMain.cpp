// The course generator, run by scripts/course in two steps around the media encoder:
//   VornixCourse write <project folder> <staging folder>
//       writes every lesson of content/lessons into the staging folder with the program's own
//       writers, lists them in outputs.json, and prepares the videos' frames, music and plan
//       (media-plan.json) for tools/course/make_media.py;
//   VornixCourse sync <project folder> <staging folder>
//       copies the staged files whose bytes changed into the project, removes files left over in
//       generated lesson folders and rewrites content/manifest.json when it changes. The media the
//       encoder made are listed in <staging>/media-outputs.json.

#include "CourseOutputs.h"
#include "LessonWriter.h"
#include "VideoPlanner.h"
#include "controls/SynthLookAndFeel.h"
#include "../SilentSynthOwner.h"
#include "synthpanel/SynthComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{

/** The program's look and feel as the default while the panels exist. */
struct ProgramLook
{
    ProgramLook() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~ProgramLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    SynthLookAndFeel lookAndFeel;
};

/** Entries listed in a staging file: [{ "path", "sources": [...], "seconds", "narration", "clips" }]. */
juce::Array<CourseOutputs::Entry> readEntries (const juce::File& list)
{
    juce::Array<CourseOutputs::Entry> entries;

    const auto parsed = juce::JSON::parse (list);

    if (const auto* items = parsed.getArray())
        for (const auto& item : *items)
        {
            CourseOutputs::Entry entry;
            entry.output.relativePath = item.getProperty ("path", {}).toString();
            entry.seconds = item.getProperty ("seconds", 0.0);
            entry.narration = item.getProperty ("narration", {});
            entry.clips = item.getProperty ("clips", {});

            if (const auto* sources = item.getProperty ("sources", {}).getArray())
                for (const auto& source : *sources)
                    entry.output.sources.add (source.toString());

            entries.add (entry);
        }

    return entries;
}

bool writeEntries (const juce::Array<LessonWriter::Output>& outputs, const juce::File& list)
{
    juce::Array<juce::var> items;

    for (const auto& output : outputs)
    {
        auto* item = new juce::DynamicObject();
        item->setProperty ("path", output.relativePath);
        item->setProperty ("sources", output.sources);
        items.add (juce::var (item));
    }

    return list.replaceWithText (juce::JSON::toString (juce::var (items)));
}

juce::Array<juce::File> sourceFiles (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, true, "*.json");
    files.sort();
    return files;
}

void print (const juce::String& heading, const juce::StringArray& lines)
{
    for (const auto& line : lines)
        std::printf ("%s %s\n", heading.toRawUTF8(), line.toRawUTF8());
}

int write (const juce::File& project, const juce::File& staging)
{
    // The panel is drawn as the program draws it, with the program's look and feel.
    ProgramLook look;

    SilentSynthOwner owner;
    SynthComponent presetPanel (&owner);
    LessonWriter writer (project, staging, presetPanel, owner);
    VideoPlanner planner (project, staging, owner, writer.getClipLibrary());
    writer.setVideoPlanner (&planner);

    const auto lessons = sourceFiles (project.getChildFile ("content/lessons"));

    for (const auto& source : lessons)
        writer.writeLesson (source);

    for (const auto& source : sourceFiles (project.getChildFile ("content/videos")))
        writer.planVideo (source);

    for (const auto& error : writer.getErrors())
        std::fprintf (stderr, "error: %s\n", error.toRawUTF8());

    if (! writer.getErrors().isEmpty())
        return 1;

    if (! writeEntries (writer.getOutputs(), staging.getChildFile ("outputs.json")) || ! planner.writePlan())
    {
        std::fprintf (stderr, "error: could not write into %s\n", staging.getFullPathName().toRawUTF8());
        return 1;
    }

    std::printf ("%d lessons, %d lesson files\n", lessons.size(), writer.getOutputs().size());
    return 0;
}

int sync (const juce::File& project, const juce::File& staging)
{
    auto entries = readEntries (staging.getChildFile ("outputs.json"));
    entries.addArray (readEntries (staging.getChildFile ("media-outputs.json")));

    if (entries.isEmpty())
    {
        std::fprintf (stderr, "error: nothing staged in %s\n", staging.getFullPathName().toRawUTF8());
        return 1;
    }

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

    std::printf ("%d files, %d changed, %d removed\n", entries.size(), changed.size(), removed.size());
    return errors.isEmpty() ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String command (argc > 1 ? argv[1] : "");

    if (argc < 4 || (command != "write" && command != "sync"))
    {
        std::fprintf (stderr, "usage: VornixCourse write|sync <project folder> <staging folder>\n");
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto project = cwd.getChildFile (argv[2]);
    const auto staging = cwd.getChildFile (argv[3]);

    return command == "write" ? write (project, staging) : sync (project, staging);
}
