#include "online/packs/PackOwnership.h"
#include "online/packs/PackUpdateTestSupport.h"

/*  Every step that finds something standing where a pack's item is or goes asks one rule whose it
    is (sortByOwner), and the record is its only witness: what the pack wrote, or what this very
    step installs there, byte for byte, is the pack's; everything else is the student's. One row per
    step that asks it, each through the step's real path.
*/
namespace
{
/** Low End at version 100 with the student's files, and what a row plants before its step. */
struct OwnershipScene
{
    OwnershipScene() { lowEnd.install(); }

    juce::File at (const juce::String& path) const { return fixture.root.getChildFile (path); }

    /** Every file below the root that lies in a "(your own)" folder or is one, by its path. */
    juce::StringArray listKeptFiles() const
    {
        juce::StringArray kept;
        for (const auto& path : fixture.listTree())
            if (path.contains ("(your own") && ! at (path).isDirectory())
                kept.add (path);
        return kept;
    }

    void update()
    {
        PackUpdate pending (record, "Low End", fixture.folders);
        ASSERT_TRUE (pending.begin (*lowEnd.version101).wasOk());
        lowEnd.stageTheRest (pending);
        ASSERT_TRUE (pending.swapIn (*lowEnd.version101).swapped);
    }

    void remove() { PackUpdate (record, "Low End", fixture.folders).removePack(); }

    void start()
    {
        DownloadRecord again (fixture.getRecordFile());
        PackUpdate::finishInterruptedUpdates (again, fixture.folders);
    }

    PackFixture fixture;
    DownloadRecord record { fixture.getRecordFile() };
    LowEndPack lowEnd { fixture.folders, record };
};

constexpr const char* kUnnamedArea = "Resources/.vornix-update/Low End/old/Challenges/Low End/Low End Quiz";
} // namespace

TEST (PackOwnership, EveryStepAsksTheOneRuleWhoseWhatStandsThereIs)
{
    struct Row
    {
        const char* step;
        /** Where the step judges what stands, below the fixture's root. */
        const char* place;
        /** A file of the pack's planted there (below the place), as the record lists it or as the
            step installs it; none when empty. */
        const char* packsFile;
        bool plantNoteOfTheStudents;
        std::function<void (OwnershipScene&)> run;
        /** Where the student's note is afterwards; where the pack's file is afterwards, if anywhere. */
        const char* noteNowAt;
        const char* packsFileNowAt;
    };
    const auto installedQuiz = LowEndPack::textOf (*juce::parseXML (LowEndPack::kVersion100), "Low End Quiz", "Quiz.xml");
    const Row rows[] = {
        { "swap: an outgoing item", "Resources/Challenges/Low End/Low End Quiz", "", true,
          [] (auto& scene) { scene.update(); }, "Resources/Challenges/Low End/Low End Quiz (your own)/note.txt", "" },
        { "swap: an outgoing copy", "Documents/Low End Bass", "", true, [] (auto& scene) { scene.update(); },
          "Documents/Low End Bass (your own)/note.txt", "" },
        { "swap: where an incoming item goes", "Resources/Challenges/Low End/06 Final Challenge", "Master.xml", true,
          [] (auto& scene) { scene.update(); }, "Resources/Challenges/Low End/06 Final Challenge (your own)/note.txt",
          "Resources/Challenges/Low End/06 Final Challenge/Master.xml" },
        { "REMOVE: an item", "Resources/Challenges/Low End/Low End Quiz", "", true, [] (auto& scene) { scene.remove(); },
          "Resources/Challenges/Low End/Low End Quiz/note.txt", "" },
        { "REMOVE: a copy", "Documents/Low End Bass", "", true, [] (auto& scene) { scene.remove(); },
          "Documents/Low End Bass/note.txt", "" },
        { "start: what waits in an area no record names, with the student's note", kUnnamedArea, "Quiz.xml", true,
          [] (auto& scene) { scene.start(); }, "Resources/.vornix-update/Low End/old/Challenges/Low End/Low End Quiz/note.txt",
          "Resources/.vornix-update/Low End/old/Challenges/Low End/Low End Quiz/Quiz.xml" },
        { "start: what waits in an area no record names, the pack's by its list", kUnnamedArea, "Quiz.xml", false,
          [] (auto& scene) { scene.start(); }, "", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.step);
        OwnershipScene scene;
        const auto place = scene.at (row.place);
        const juce::String packsFile (row.packsFile);
        if (packsFile.isNotEmpty())
        {
            // Byte for byte what the record lists there, or what the update installs there.
            const bool incoming = juce::String (row.place).contains ("06 Final");
            const auto text = incoming ? LowEndPack::textOf (*scene.lowEnd.version101, "06 Final Challenge", packsFile)
                                       : installedQuiz;
            LowEndPack::write (place.getChildFile (packsFile), text);
            if (! incoming)
                for (const auto& file : LowEndPack::filesOf ("Low End Quiz"))
                    LowEndPack::write (place.getChildFile (file), LowEndPack::textOf (*scene.lowEnd.version100, "Low End Quiz", file));
        }
        if (row.plantNoteOfTheStudents)
            LowEndPack::write (place.getChildFile ("note.txt"), "mine");

        row.run (scene);

        if (row.plantNoteOfTheStudents)
        {
            EXPECT_EQ (juce::String ("mine"), scene.at (row.noteNowAt).loadFileAsString());
        }
        for (const auto& kept : scene.listKeptFiles())
        {
            // Every file a version of the pack wrote says so.
            EXPECT_FALSE (scene.at (kept).loadFileAsString().startsWith ("version "))
                << kept << " is the pack's, never the student's";
        }
        if (juce::String (row.packsFileNowAt).isNotEmpty())
        {
            EXPECT_TRUE (scene.at (row.packsFileNowAt).existsAsFile());
        }
        if (packsFile.isNotEmpty() && ! row.plantNoteOfTheStudents)
        {
            EXPECT_FALSE (place.exists()) << "the pack's goes";
        }
    }
}
