// The course generator, run by scripts/course in two steps around the media encoder:
//   VornixCourse write <project folder> <staging folder>
//       writes every lesson of content/lessons into the staging folder with the program's own
//       writers, lists them in outputs.json, and prepares the videos' frames, music and plan
//       (media-plan.json) for tools/course/make_media.py;
//   VornixCourse sync <project folder> <staging folder>
//       copies the staged files whose bytes changed into the project, removes files left over in
//       generated lesson folders, writes each add-on pack's pack-list entry from the files as they
//       now lie and rewrites content/manifest.json when it changes. The media the encoder made are
//       listed in <staging>/media-outputs.json;
//   VornixCourse check <project folder> <staging folder>
//       changes nothing and lists what sync would change; fails when that is anything.

#include "CourseOutputs.h"
#include "LessonWriter.h"
#include "PackListEntry.h"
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
            entry.inputs = item.getProperty ("inputs", {});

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

/** Whether a file of the project holds exactly `text`. */
bool holdsText (const juce::File& file, const juce::String& text)
{
    return file.existsAsFile() && file.loadFileAsString() == text;
}

/** Writes each add-on pack's pack-list entry (content/packs) that differs from what the outputs,
    as they now lie in the project, make, or with `checkOnly` only lists it; each entry joins
    `entries`, for the manifest. */
void addPackListEntries (const juce::File& project, bool checkOnly, juce::Array<CourseOutputs::Entry>& entries,
                         juce::StringArray& changed, juce::StringArray& errors)
{
    for (const auto& source : sourceFiles (project.getChildFile ("content/packs")))
    {
        CourseOutputs::Entry entry;
        const auto text = PackListEntry::make (source, project, entries, entry, errors);
        const auto file = project.getChildFile (entry.output.relativePath);

        if (text.isEmpty())
            continue;

        entries.add (entry);

        if (holdsText (file, text))
            continue;

        changed.add (entry.output.relativePath);

        if (! checkOnly && ! file.replaceWithText (text, false, false, "\n"))
            errors.add ("could not write " + entry.output.relativePath);
    }
}

/** Puts the staged files, the pack-list entries and the manifest into the project, or with
    `checkOnly` only lists what would change. Returns the process's exit code. */
int sync (const juce::File& project, const juce::File& staging, bool checkOnly)
{
    auto entries = readEntries (staging.getChildFile ("outputs.json"));
    entries.addArray (readEntries (staging.getChildFile ("media-outputs.json")));

    if (entries.isEmpty())
    {
        std::fprintf (stderr, "error: nothing staged in %s\n", staging.getFullPathName().toRawUTF8());
        return 1;
    }

    juce::StringArray errors;
    auto changed = CourseOutputs::findChangedFiles (entries, staging, project);
    const auto leftovers = CourseOutputs::findLeftovers (entries, project);

    if (! checkOnly)
    {
        CourseOutputs::copyIntoProject (changed, staging, project, errors);

        for (const auto& path : leftovers)
            if (! project.getChildFile (path).deleteFile())
                errors.add ("could not remove " + path);
    }

    addPackListEntries (project, checkOnly, entries, changed, errors);

    const auto manifestFile = project.getChildFile (CourseOutputs::kManifestPath);
    const auto manifest = CourseOutputs::makeManifest (entries, project);

    if (! holdsText (manifestFile, manifest))
    {
        changed.add (CourseOutputs::kManifestPath);

        if (! checkOnly && ! manifestFile.replaceWithText (manifest, false, false, "\n"))
            errors.add (juce::String ("could not write ") + CourseOutputs::kManifestPath);
    }

    print (checkOnly ? "differs:" : "changed", changed);
    print (checkOnly ? "left over:" : "removed", leftovers);

    for (const auto& error : errors)
        std::fprintf (stderr, "error: %s\n", error.toRawUTF8());

    std::printf ("%d files, %d %s, %d %s\n", entries.size(), changed.size(), checkOnly ? "differ" : "changed",
                 leftovers.size(), checkOnly ? "left over" : "removed");

    const bool upToDate = changed.isEmpty() && leftovers.isEmpty();

    if (checkOnly && ! upToDate)
        std::fprintf (stderr, "error: the committed course files are not what content/ makes: run scripts/course\n");

    return errors.isEmpty() && (upToDate || ! checkOnly) ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String command (argc > 1 ? argv[1] : "");

    if (argc < 4 || (command != "write" && command != "sync" && command != "check"))
    {
        std::fprintf (stderr, "usage: VornixCourse write|sync|check <project folder> <staging folder>\n");
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto project = cwd.getChildFile (argv[2]);
    const auto staging = cwd.getChildFile (argv[3]);

    return command == "write" ? write (project, staging) : sync (project, staging, command == "check");
}
