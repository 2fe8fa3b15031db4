#include "online/packs/PackUpdate.h"
#include "online/packs/WrittenFiles.h"
#include "platform/SafeFileWriter.h"
#include "platform/TreeRemoval.h"

#include <benchmark/benchmark.h>
#include <chrono>

/*  REMOVE of a lesson of N files of the pack's, each in a folder of its own, with a file of the
    student's beside each: the rule sorts the lesson, the journal keeps the student's N files
    beside it, the lesson goes whole into the removal's area and the kept folder takes the lesson's
    name back, then the area is deleted. Runs on the message thread while the window waits, so it
    must grow linearly in N. Beside it, the deletion alone: the area of N folders and files.

    Most of either is system calls, whose cost is the file system's: run it with TMPDIR on a tmpfs
    to see the program's own share. On a disk mounted with "discard", every freed block is
    discarded as the file goes, and the deletion takes many times longer.
*/
namespace
{
struct RemovalScene
{
    explicit RemovalScene (int files)
    {
        folders.library = root.getChildFile ("Resources");
        folders.documents = root.getChildFile ("Documents");
        folders.presets = root.getChildFile ("Presets");
        for (const auto& base : folders.getBases())
            base.createDirectory();

        auto pack = juce::parseXML ("<item name=\"Low End\" version=\"100\"><installGroup dir=\"library\" "
                                    "path=\"Challenges/Low End\"><installItem name=\"05 Bass Waves\" url=\"https://x/bw.zip\" "
                                    "size=\"1\"/></installGroup></item>");
        record.copyPackToRecord (*pack);
        auto item = makeInstallItems (*pack, [] (auto&, auto&, auto&) { return false; })[0];
        const auto lesson = folders.library.getChildFile ("Challenges/Low End/05 Bass Waves");
        juce::Array<WrittenFile> written;
        for (int i = 0; i < files; ++i)
        {
            const auto folder = lesson.getChildFile ("Slide " + juce::String (i));
            folder.createDirectory();
            const auto packsFile = folder.getChildFile ("Slide.png");
            packsFile.replaceWithText ("slide " + juce::String (i));
            written.add ({ "05 Bass Waves/Slide " + juce::String (i) + "/Slide.png", packsFile.getSize(),
                           readCrc32 (packsFile).value_or (0) });
            folder.getChildFile ("My note.txt").replaceWithText ("note " + juce::String (i));
        }
        item.writtenFiles = written;
        record.recordInstalledItem ("Low End", item);
        // The pack was installed long before REMOVE: what the scene wrote is on the disk already.
        syncFileSystemOf (root);
    }

    ~RemovalScene() { root.deleteRecursively(); }

    juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("vornix-bench-removal-" + juce::Uuid().toString()) };
    InstallFolders folders;
    DownloadRecord record { root.getChildFile ("Resources").getChildFile (DownloadRecord::kFileName) };
};
} // namespace

static void BM_RemoveALessonHoldingTheStudentsFiles (benchmark::State& state)
{
    for (auto _ : state)
    {
        RemovalScene scene ((int) state.range (0));
        const auto started = std::chrono::steady_clock::now();
        const auto stays = PackUpdate (scene.record, "Low End", scene.folders).removePack().studentsPlaces;
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count());
        if (stays.size() != 1)
            state.SkipWithError ("the student's files were not kept");
    }
}
BENCHMARK (BM_RemoveALessonHoldingTheStudentsFiles)
    ->Arg (1000)->Arg (8000)->Arg (40000)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

static void BM_DeleteARemovedLessonsArea (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto area = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("vornix-bench-area-" + juce::Uuid().toString());
        for (int i = 0; i < state.range (0); ++i)
        {
            const auto folder = area.getChildFile ("05 Bass Waves/Slide " + juce::String (i));
            folder.createDirectory();
            folder.getChildFile ("Slide.png").replaceWithText ("slide " + juce::String (i));
        }
        // Written long before REMOVE: on the disk already.
        syncFileSystemOf (area);
        state.ResumeTiming();

        if (! deleteTree (area))
            state.SkipWithError ("the area was not deleted");
    }
    state.counters["entries"] = (double) state.range (0) * 2;
}
BENCHMARK (BM_DeleteARemovedLessonsArea)->Arg (1000)->Arg (8000)->Arg (40000)->Iterations (1)->Unit (benchmark::kMillisecond);
