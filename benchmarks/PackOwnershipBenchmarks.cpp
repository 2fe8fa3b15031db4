#include "online/packs/DownloadRecord.h"
#include "online/packs/WrittenFiles.h"

#include <benchmark/benchmark.h>

/*  Whose the files at an installed item's place are, as a REMOVE or an update sorts them on the
    message thread: an item of N of the pack's files, each in a folder of its own, beside N files of
    the student's, judged by a list of N rows; it must grow linearly with N. And the window's check,
    as it opens, that the recorded item is still there. REMOVE itself is measured beside it
    (PackRemovalBenchmarks).
*/
namespace
{
/** An item of `count` folders, each holding one listed file and one of the student's. */
class PackItemOnDisk
{
public:
    explicit PackItemOnDisk (int count)
    {
        item.createDirectory();
        const auto bytes = juce::String::repeatedString ("<preset/>", 4);
        for (int i = 0; i < count; ++i)
        {
            const auto folder = item.getChildFile ("Lesson " + juce::String (i));
            folder.createDirectory();
            const auto packs = folder.getChildFile ("Patch " + juce::String (i) + ".syn");
            packs.replaceWithText (bytes);
            folder.getChildFile ("My take " + juce::String (i) + ".txt").replaceWithText ("mine");
            list.add ({ item.getFileName() + "/" + folder.getFileName() + "/" + packs.getFileName(), packs.getSize(),
                        *readCrc32 (packs) });
        }
    }

    ~PackItemOnDisk() { root.deleteRecursively(); }

    juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("vornix-bench-owner-" + juce::Uuid().toString()) };
    juce::File item { root.getChildFile ("Bass Waves") };
    juce::Array<WrittenFile> list;
};

void setPerEntryCounter (benchmark::State& state)
{
    state.counters["entries"] = (double) state.range (0) * 3;
    state.counters["perEntry"] = benchmark::Counter ((double) state.range (0) * 3,
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}
} // namespace

static void BM_SortItemContents (benchmark::State& state)
{
    PackItemOnDisk onDisk ((int) state.range (0));
    for (auto _ : state)
    {
        const auto contents = sortItemContents (onDisk.item, onDisk.list);
        if (contents.packsFiles.size() != onDisk.list.size())
            state.SkipWithError ("the pack's files were not all found");
        benchmark::DoNotOptimize (contents);
    }
    setPerEntryCounter (state);
}
BENCHMARK (BM_SortItemContents)->Arg (1000)->Arg (8000)->Arg (40000)->Iterations (3)->Unit (benchmark::kMillisecond);

static void BM_WindowChecksAnInstalledItem (benchmark::State& state)
{
    PackItemOnDisk onDisk ((int) state.range (0));
    InstallFolders folders;
    folders.library = onDisk.root;
    const auto pack = juce::parseXML ("<item name=\"Demo\" version=\"1\"><installGroup dir=\"library\" path=\"\">"
                                      "<installItem name=\"Bass Waves\" url=\"https://x/b.zip\" size=\"1\"/>"
                                      "</installGroup></item>");
    DownloadRecord record (onDisk.root.getChildFile (DownloadRecord::kFileName));
    record.copyPackToRecord (*pack);
    auto item = makeInstallItems (*pack, [] (auto&, auto&, auto&) { return false; })[0];
    item.writtenFiles = onDisk.list;
    record.recordInstalledItem ("Demo", item);

    for (auto _ : state)
    {
        record.checkInstalledState (*pack, folders);
        if (record.getRowState (*pack) != 2)
            state.SkipWithError ("the installed item was forgotten");
    }
    state.counters["rows"] = (double) state.range (0);
}
BENCHMARK (BM_WindowChecksAnInstalledItem)->Arg (1000)->Arg (8000)->Arg (40000)->Iterations (3)->Unit (benchmark::kMillisecond);
