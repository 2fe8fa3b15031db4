#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <map>
#include <vector>

/*  scripts/check-layers, which CI runs before the tests, on a copy of the real
    src/ folder: the tree as it stands passes, and each planted include or
    declaration that would give the engine or the process-wide values a window,
    or point the engine at shared, is named by file and line, while what may
    point down or sideways is not.
*/
namespace
{
const juce::File kRepository { VORNIX_REPOSITORY_FOLDER };

struct PlantedLine
{
    const char* file; // under src/
    const char* text;
    const char* complaint; // what the check says of it; null where the line is allowed
};

/** Runs the check on `sourceFolder`; its exit code, or -1 when it did not run to the end. */
int runLayerCheck (const juce::File& sourceFolder, juce::String& output)
{
    juce::ChildProcess check;
    const auto script = kRepository.getChildFile ("scripts/check-layers").getFullPathName();
    if (! check.start (juce::StringArray { "python3", script, sourceFolder.getFullPathName() },
                       juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return -1;

    output = check.readAllProcessOutput();
    return check.waitForProcessToFinish (60000) ? (int) check.getExitCode() : -1;
}

/** A copy of the repository's src/ in a temporary folder, removed with the object. */
struct CopiedSourceTree
{
    CopiedSourceTree()
    {
        workFolder.createDirectory();
        copied = kRepository.getChildFile ("src").copyDirectoryTo (source);
    }
    ~CopiedSourceTree() { workFolder.deleteRecursively(); }

    juce::File workFolder = juce::File::createTempFile ("vornix-layers");
    juce::File source = workFolder.getChildFile ("src");
    bool copied = false;
};
} // namespace

TEST (LayerCheck, NamesEveryWindowOrUpwardArrowPlantedBelowTheWindowFloors)
{
    CopiedSourceTree tree;
    ASSERT_TRUE (tree.copied);

    juce::String output;
    ASSERT_EQ (runLayerCheck (tree.source, output), 0) << output;

    const PlantedLine planted[] = {
        { "engine/PlantedCheck.cpp", "#include \"gui/Module.h\"", "but gui/ stands above engine/" },
        { "engine/PlantedCheck.cpp", "#include <juce_gui_basics/juce_gui_basics.h>", "but engine/ holds no window" },
        { "engine/PlantedCheck.cpp", "#include \"shared/ResourcePaths.h\"", "but shared/ stands above engine/" },
        { "engine/PlantedCheck.cpp", "#include <juce_audio_basics/juce_audio_basics.h>", nullptr },
        { "shared/PlantedCheck.cpp", "#include \"gui/ShellDialogs.h\"", "but gui/ stands above shared/" },
        { "shared/PlantedCheck.cpp", "#include <juce_graphics/juce_graphics.h>", "but shared/ holds no window" },
        { "shared/PlantedCheck.cpp", "class Module;", "which gui/ defines above shared/" },
        { "shared/PlantedCheck.cpp", "#include \"engine/ProgramMidiControllerMap.h\"", nullptr },
        { "controls/PlantedCheck.cpp", "#include \"gui/ShellImages.h\"", nullptr },
        { "gui/PlantedCheck.cpp", "#include \"controls/ControlImages.h\"", nullptr },
    };

    std::map<juce::String, int> linesWritten;
    std::vector<juce::String> places; // "src/<file>:<line>: ", in the table's order
    for (const auto& line : planted)
    {
        ASSERT_TRUE (tree.source.getChildFile (line.file).appendText (juce::String (line.text) + "\n"));
        places.push_back (juce::String ("src/") + line.file + ":" + juce::String (++linesWritten[line.file]) + ": ");
    }

    EXPECT_EQ (runLayerCheck (tree.source, output), 1) << output;
    const auto reports = juce::StringArray::fromLines (output);
    for (size_t i = 0; i < places.size(); ++i)
    {
        const auto* report = std::find_if (reports.begin(), reports.end(),
                                           [&] (const juce::String& r) { return r.startsWith (places[i]); });
        if (planted[i].complaint == nullptr)
            EXPECT_EQ (report, reports.end()) << planted[i].text << " in " << planted[i].file << "\n" << output;
        else
            EXPECT_TRUE (report != reports.end() && report->endsWith (planted[i].complaint))
                << planted[i].text << " in " << planted[i].file << "\n" << output;
    }
}
