#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <map>
#include <vector>

/*  scripts/check-layers, which CI runs before the tests, on a copy of the real
    src/ folder: the tree as it stands passes, and each planted include or
    declaration that points up the floors or across to the other folder of its
    own floor, or that gives the engine or the process-wide values a window
    (directly or through a header of the platform, which holds window code), is
    named by file and line, while what points down is not. A window module is
    any framework module that depends on the ones that draw and make windows,
    reached by whatever "." and ".." a path takes, a comment inside a directive
    hides nothing, "%:" opens a directive as "#" does, every file is read
    whatever its suffix but a file of data is not, a class is named by a friend
    or an elaborated declaration (a macro before its name, a template's default)
    as much as by a forward one, attributes in a class's head change nothing,
    libvlc stands with media, and the engine and shared include nothing through
    a macro nor by an absolute path.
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

TEST (LayerCheck, NamesEveryPlantedArrowThatDoesNotPointDownAndEveryWindowBelowTheWindowFloors)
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
        { "gui/PlantedCheck.cpp", "#include \"controls/ControlImages.h\"", "but controls/ stands above gui/" },
        // The platform holds windows: what its headers bring counts, however many headers deep.
        { "engine/PlantedCheck.cpp", "#include \"platform/NativeChildWindow.h\"", "but engine/ holds no window" },
        { "shared/PlantedCheck.cpp", "#include \"platform/NativeChildWindow.h\"", "but shared/ holds no window" },
        { "platform/PlantedRelay.h", "#include \"NativeChildWindow.h\"", nullptr },
        { "shared/PlantedCheck.cpp", "#include \"platform/PlantedRelay.h\"", "but shared/ holds no window" },
        { "shared/PlantedCheck.cpp", "class NativeChildWindow;", "but shared/ holds no window" },
        { "shared/PlantedCheck.cpp", "#include \"platform/PlatformFolders.h\"", nullptr },
        // The folders of one floor are apart: neither includes the other.
        { "engine/PlantedCheck.cpp", "#include \"platform/PlatformFolders.h\"",
          "but platform/ stands apart from engine/ on the same floor" },
        { "platform/PlantedCheck.cpp", "#include \"engine/SynthParameters.h\"",
          "but engine/ stands apart from platform/ on the same floor" },
        { "synthpanel/PlantedCheck.cpp", "#include \"users/UserProfile.h\"",
          "but users/ stands apart from synthpanel/ on the same floor" },
        // The pack machinery stands below the download window that shows it, inside online/.
        { "online/packs/PlantedCheck.cpp", "#include \"online/DownloadWindow.h\"",
          "but online/ stands above online/packs/" },
        { "online/packs/PlantedCheck.cpp", "class DownloadItemComponent;", "which online/ defines above online/packs/" },
        { "online/PlantedCheck.cpp", "#include \"online/packs/DownloadRecord.h\"", nullptr },
        { "online/packs/PlantedCheck.cpp", "#include \"synthpanel/PresetBox.h\"", nullptr },
        // Every framework module that depends on drawing or windows, however far down, brings them,
        // and so do the display server's own headers; a module of sound alone does not.
        { "engine/PlantedCheck.cpp", "#include <juce_analytics/juce_analytics.h>", "but engine/ holds no window" },
        { "engine/PlantedCheck.cpp", "#include <juce_video/juce_video.h>", "but engine/ holds no window" },
        { "engine/PlantedCheck.cpp", "#include <juce_box2d/juce_box2d.h>", "but engine/ holds no window" },
        { "shared/PlantedCheck.cpp", "#include <xcb/xcb.h>", "but shared/ holds no window" },
        { "engine/PlantedCheck.cpp", "#include <juce_dsp/juce_dsp.h>", nullptr },
        // An include the check cannot read is refused below the windows; a comment hides nothing.
        { "engine/PlantedCheck.cpp", "#define VX_UP <juce_gui_basics/juce_gui_basics.h>", nullptr },
        { "engine/PlantedCheck.cpp", "#include VX_UP", "but engine/ names each header it includes literally" },
        { "shared/PlantedCheck.cpp", "#include VX_UP", "but shared/ names each header it includes literally" },
        { "engine/PlantedCheck.cpp", "#include /* x */ <juce_gui_basics/juce_gui_basics.h>",
          "but engine/ holds no window" },
        { "shared/PlantedCheck.cpp", "# /*c*/ include \"gui/Module.h\"", "but gui/ stands above shared/" },
        // A friend or an elaborated declaration names the class as a forward one does.
        { "engine/PlantedCheck.cpp", "friend class TopComponent;", "which shell/ defines above engine/" },
        { "engine/PlantedCheck.cpp", "class TopComponent* owner;", "which shell/ defines above engine/" },
        { "shared/PlantedCheck.cpp", "void show (class NativeChildWindow& window);", "but shared/ holds no window" },
        { "synthpanel/PlantedCheck.cpp", "friend struct UserProfile;",
          "which users/ defines apart from synthpanel/ on the same floor" },
        // What only reads like one does not: a comment, a string, a template's parameter.
        { "engine/PlantedCheck.cpp", "// friend class TopComponent;", nullptr },
        { "engine/PlantedCheck.cpp", "const char* text = \"class TopComponent* owner;\";", nullptr },
        { "engine/PlantedCheck.cpp", "template <class Module> void visit (Module& module);", nullptr },
        { "engine/PlantedCheck.cpp", "template <template <class> class Module> struct Visitor;", nullptr },
        // A path is judged where it leads, and the engine and shared name no header by a path
        // of their own choosing.
        { "engine/PlantedCheck.cpp", "#include <juce_core/../juce_gui_basics/juce_gui_basics.h>",
          "but engine/ holds no window" },
        { "engine/PlantedCheck.cpp", "#include </usr/share/juce/modules/juce_gui_basics/juce_gui_basics.h>",
          "but engine/ names no header by an absolute path" },
        { "shared/PlantedCheck.cpp", "#include \"/usr/include/X11/Xlib.h\"",
          "but shared/ names no header by an absolute path" },
        { "engine/PlantedCheck.cpp", "#include <juce_core/../../modules/juce_gui_basics/juce_gui_basics.h>",
          "but engine/ names no header above the folders it is searched in" },
        // "%:" is "#" to the compiler, and "%:%:" is "##", which opens no directive.
        { "engine/PlantedCheck.cpp", "%:include <juce_gui_basics/juce_gui_basics.h>", "but engine/ holds no window" },
        { "engine/PlantedCheck.cpp", "%:%:include <juce_gui_basics/juce_gui_basics.h>", nullptr },
        // Whatever a file's suffix, what it includes counts.
        { "engine/PlantedCheck.ipp", "#include <juce_gui_basics/juce_gui_basics.h>", "but engine/ holds no window" },
        // A macro before the name, or a template's default, names the class all the same.
        { "engine/PlantedCheck.cpp", "class JUCE_API TopComponent;", "which shell/ defines above engine/" },
        { "engine/PlantedCheck.cpp", "template <class T = class TopComponent> struct Holder;",
          "which shell/ defines above engine/" },
        // So do attributes in the head, however many, however nested their arguments, in any mix
        // with a macro; and a class defined with them is defined all the same.
        { "engine/PlantedCheck.cpp", "class [[deprecated]] TopComponent;", "which shell/ defines above engine/" },
        { "engine/PlantedCheck.cpp", "class __attribute__((visibility(\"default\"))) TopComponent;",
          "which shell/ defines above engine/" },
        { "engine/PlantedCheck.cpp", "class [[maybe_unused]] JUCE_API TopComponent;",
          "which shell/ defines above engine/" },
        { "engine/PlantedCheck.cpp",
          "class [[deprecated (\"[[x]]\"), gnu::aligned (alignof (int[2]))]] [ [nodiscard] ] TopComponent* owner;",
          "which shell/ defines above engine/" },
        { "engine/PlantedCheck.cpp", "friend class alignas (16) __declspec (dllexport) JUCE_API TopComponent;",
          "which shell/ defines above engine/" },
        { "engine/PlantedCheck.cpp",
          "template <class T = class __attribute__ ((aligned (alignof (double)))) TopComponent> struct Holder;",
          "which shell/ defines above engine/" },
        { "shared/PlantedCheck.cpp", "void show (class JUCE_API [[maybe_unused]] NativeChildWindow& window);",
          "but shared/ holds no window" },
        { "gui/PlantedLanes.h", "struct alignas (16) [[deprecated]] PlantedLanes {};", nullptr },
        { "engine/PlantedCheck.cpp", "struct PlantedLanes;", "which gui/ defines above engine/" },
        { "controls/PlantedCheck.cpp", "class [[deprecated]] JUCE_API PlantedLanes;", nullptr },
        { "controls/PlantedCheck.cpp", "friend class __attribute__((visibility(\"default\"))) Module;", nullptr },
        // libvlc counts as media's: the floors beneath media and the folder beside it do not take it.
        { "engine/PlantedCheck.cpp", "#include <vlc/vlc.h>", "but libvlc (of media/) stands above engine/" },
        { "controls/PlantedCheck.cpp", "#include <vlc/vlc.h>", "but libvlc (of media/) stands above controls/" },
        { "online/PlantedCheck.cpp", "#include <vlc/vlc.h>",
          "but libvlc (of media/) stands apart from online/ on the same floor" },
        { "media/PlantedCheck.cpp", "#include <vlc/vlc.h>", nullptr },
        { "lessons/PlantedCheck.cpp", "#include <vlc/vlc.h>", nullptr },
    };

    std::map<juce::String, int> linesWritten;
    std::vector<juce::String> places; // "src/<file>:<line>: ", in the table's order
    for (const auto& line : planted)
    {
        ASSERT_TRUE (tree.source.getChildFile (line.file).appendText (juce::String (line.text) + "\n"));
        places.push_back (juce::String ("src/") + line.file + ":" + juce::String (++linesWritten[line.file]) + ": ");
    }

    // A file of data is no source, whatever bytes in it read like an include.
    const char pictureBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\xff\n#include <juce_gui_basics/juce_gui_basics.h>\n";
    const auto picture = tree.source.getChildFile ("engine/PlantedPicture.png");
    ASSERT_TRUE (picture.replaceWithData (pictureBytes, sizeof (pictureBytes) - 1));

    EXPECT_EQ (runLayerCheck (tree.source, output), 1) << output;
    const auto reports = juce::StringArray::fromLines (output);
    for (size_t i = 0; i < places.size(); ++i)
    {
        // A line may earn more than one complaint; the one the table names must be among them.
        const auto complaint = planted[i].complaint;
        const auto named = std::any_of (reports.begin(), reports.end(), [&] (const juce::String& r) {
            return r.startsWith (places[i]) && (complaint == nullptr || r.endsWith (complaint));
        });
        EXPECT_EQ (named, complaint != nullptr) << planted[i].text << " in " << planted[i].file << "\n" << output;
    }
    EXPECT_FALSE (output.contains ("src/engine/PlantedPicture.png")) << output;
}
