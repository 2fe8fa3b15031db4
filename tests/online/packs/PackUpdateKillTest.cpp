#include "online/packs/PackUpdateRecord.h"
#include "online/packs/PackUpdateTestSupport.h"
#include "online/packs/StartNotices.h"
#include "shell/InterfaceLanguage.h"

/*  An update killed at every boundary between its steps, in every phase of its life: a process of
    its own runs the phase with the program's own classes (the download thread fetching from the
    local service among them) and kills itself at the n-th step, for n = 0, 1, ... until the phase
    ends before it. Each time, the next start (the program's start-up finishing) must leave the pack
    whole, and as the phase says: every file and the record the installed version's until the swap's
    journal is written, the new version's from then on, unless the swap truly cannot be made; and
    from there, CONTINUE, UPDATE or REMOVE must reach a whole end again.
*/
namespace
{
/** One fresh install of version 1, and the update's steps on it. */
struct Scene
{
    Scene()
    {
        archives.replyZip ("2b.zip", { textEntry ("Lesson2", "version 2 of Lesson2") });
        archives.replyZip ("3.zip", { textEntry ("Lesson3", "version 2 of Lesson3") });
        demo.installVersion1();
    }

    /** Stages every item of version 2 that is not there yet, as a run's download thread does. */
    void stageTheRest (PackUpdate& update) const
    {
        for (const auto& item : update.makeWorkList (*demo.version2))
            if (! item.alreadyInstalled)
                demo.stage (update, item.name);
    }

    /** Fetches what version 2 still needs with a real download thread, into the staging area. */
    bool download (PackUpdate& update) const
    {
        StagingOwner owner (update);

        Downloader::Settings settings;
        settings.folders = update.getStagingFolders();
        settings.webSiteRoot = archives.getRoot();
        Downloader downloader (owner, settings);
        downloader.setWorkList (update.makeWorkList (*demo.version2));
        return runToEnd (downloader) && downloader.getStatus() == Downloader::Status::finished;
    }

    PackFixture fixture;
    LocalWebService& archives = fixture.service;
    DownloadRecord record { fixture.getRecordFile() };
    DemoPackVersions demo { fixture.folders, record, archives.getRoot() };
};

/** What a whole state of the pack is: its files with their bytes, and its record item's version and
    items, which the next window reads. */
struct WholeState
{
    juce::StringArray files;
    juce::String recorded;

    static WholeState of (const Scene& scene)
    {
        const auto files = withoutUpdateFolders (describeFilesButRecord (scene.fixture.root));
        const auto tree = DownloadRecord (scene.fixture.getRecordFile()).copyTree();
        juce::String recorded;
        if (const auto* item = findRecordItem (*tree, "Demo"))
        {
            recorded << "version " << item->getStringAttribute ("version");
            for (auto* group : item->getChildIterator())
                for (auto* entry : group->getChildIterator())
                    recorded << ", " << group->getStringAttribute ("path") << "/" << entry->getStringAttribute ("name")
                             << " " << entry->getStringAttribute ("url").fromLastOccurrenceOf ("/", false, false);
        }
        return { files, recorded };
    }

    bool operator== (const WholeState& other) const { return files == other.files && recorded == other.recorded; }

    juce::String describe() const { return recorded + "\n" + files.joinIntoString ("\n"); }
};

/** Whether the record holds an update of the pack that is under way. */
bool isUpdatePending (const Scene& scene)
{
    DownloadRecord record (scene.fixture.getRecordFile());
    return PackUpdate (record, "Demo", scene.fixture.folders).isPending();
}

/** What the start after a kill in a phase leaves. */
enum class Leaves
{
    installedVersion,
    newVersion,
    /** The installed version, or the pack removed: a removal in the record is finished. */
    installedVersionOrRemoved
};

struct Phase
{
    const char* name;
    Leaves leaves;
    /** Brings the scene to where the phase starts. */
    std::function<void (Scene&)> prepare;
    /** The phase itself, told of each step. */
    std::function<void (Scene&, const PackUpdate::StepObserver&)> run;
};

/** A step of a phase done by the scene's update, told of each step. */
auto withUpdate (const std::function<void (Scene&, PackUpdate&)>& step)
{
    return [step] (Scene& scene, const PackUpdate::StepObserver& observer) {
        PackUpdate update (scene.record, "Demo", scene.fixture.folders);
        update.setStepObserver (observer);
        step (scene, update);
    };
}

void begin (Scene& scene)
{
    ASSERT_TRUE (PackUpdate (scene.record, "Demo", scene.fixture.folders).begin (*scene.demo.version2).wasOk());
}

void beginAndStageAll (Scene& scene)
{
    PackUpdate update (scene.record, "Demo", scene.fixture.folders);
    ASSERT_TRUE (update.begin (*scene.demo.version2).wasOk());
    scene.stageTheRest (update);
}

void beginAndStageLesson2 (Scene& scene)
{
    PackUpdate update (scene.record, "Demo", scene.fixture.folders);
    ASSERT_TRUE (update.begin (*scene.demo.version2).wasOk());
    scene.demo.stage (update, "Lesson2");
}

/** Runs `phase` in a process of its own that kills itself at step `killAt`; answers whether the
    phase ended before that step. */
bool runKilledAt (Scene& scene, const Phase& phase, int killAt)
{
    return runKilledAtStep ([&] (const PackUpdate::StepObserver& observer) { phase.run (scene, observer); }, killAt);
}

/** The next start, then what the student does in the download window from there: CONTINUE a
    pending update, UPDATE an installed version 1; a removed pack stays removed. */
void carryOnToTheEnd (Scene& scene)
{
    DownloadRecord record (scene.fixture.getRecordFile());
    PackUpdate update (record, "Demo", scene.fixture.folders);
    if (! record.hasItem ("Demo"))
        return;
    if (! update.isPending())
    {
        ASSERT_TRUE (update.begin (*scene.demo.version2).wasOk());
    }
    scene.stageTheRest (update);
    const auto outcome = update.swapIn (*scene.demo.version2);
    ASSERT_TRUE (outcome.swapped) << outcome.failure;
}
} // namespace

TEST (PackUpdateKill, EveryStepOfEveryPhaseLeavesAWholePackAtTheNextStart)
{
    ASSERT_TRUE (LocalWebService::isAvailable());

    // The whole states: version 1 as installed, version 2 as a clean update leaves it, and nothing.
    Scene reference;
    const auto version1 = WholeState::of (reference);
    beginAndStageAll (reference);
    ASSERT_TRUE (PackUpdate (reference.record, "Demo", reference.fixture.folders).swapIn (*reference.demo.version2).swapped);
    const auto version2 = WholeState::of (reference);
    PackUpdate (reference.record, "Demo", reference.fixture.folders).removePack();
    const auto removed = WholeState::of (reference);

    const auto swap = withUpdate ([] (Scene& scene, PackUpdate& update) { update.swapIn (*scene.demo.version2); });
    using L = Leaves;
    const Phase phases[] = {
        { "begin", L::installedVersion, [] (Scene&) {},
          withUpdate ([] (Scene& scene, PackUpdate& update) { update.begin (*scene.demo.version2); }) },
        { "download", L::installedVersion, begin,
          withUpdate ([] (Scene& scene, PackUpdate& update) { scene.download (update); }) },
        // Its first step is the journal written.
        { "swap", L::newVersion, beginAndStageAll, swap },
        { "swap that cannot be made, undone", L::installedVersion,
          [] (Scene& scene) { beginAndStageAll (scene);
                              scene.fixture.folders.library.getChildFile ("Challenges/Demo/Extra").replaceWithText ("x"); },
          swap },
        { "give-up of a refused run", L::installedVersion, beginAndStageLesson2,
          withUpdate ([] (Scene&, PackUpdate& update) { update.giveUp(); }) },
        { "removal during an update", L::installedVersionOrRemoved, beginAndStageLesson2,
          withUpdate ([] (Scene&, PackUpdate& update) { update.removePack(); }) },
        { "removal", L::installedVersionOrRemoved, [] (Scene&) {},
          withUpdate ([] (Scene&, PackUpdate& update) { update.removePack(); }) },
        { "start after a kill in the middle of a swap", L::newVersion,
          [swap] (Scene& scene) { beginAndStageAll (scene); runKilledAt (scene, { "", L::newVersion, {}, swap }, 3); },
          [] (Scene& scene, const PackUpdate::StepObserver& observer) {
              DownloadRecord record (scene.fixture.getRecordFile());
              PackUpdate::finishInterruptedUpdates (record, scene.fixture.folders, observer); } },
    };

    int kills = 0;
    for (const auto& phase : phases)
        kills += killAtEveryStep (phase.name, 1, [&] (int killAt) {
            Scene scene;
            phase.prepare (scene);
            const bool ended = runKilledAt (scene, phase, killAt);

            DownloadRecord startRecord (scene.fixture.getRecordFile());
            PackUpdate::finishInterruptedUpdates (startRecord, scene.fixture.folders);
            // A file of the student's that stood in the way of a swap: they move it away.
            scene.fixture.folders.library.getChildFile ("Challenges/Demo/Extra").deleteFile();
            const auto atStart = WholeState::of (scene);
            switch (phase.leaves)
            {
                case L::installedVersion: EXPECT_TRUE (atStart == version1) << atStart.describe(); break;
                case L::newVersion:       EXPECT_TRUE (atStart == version2) << atStart.describe(); break;
                case L::installedVersionOrRemoved:
                    EXPECT_TRUE (atStart == version1 || atStart == removed) << atStart.describe();
                    break;
            }
            if (! isUpdatePending (scene))
            {
                EXPECT_FALSE (scene.fixture.folders.library.getChildFile (".vornix-update").exists())
                    << "an update folder that no update names";
            }

            if (phase.leaves == L::installedVersionOrRemoved)
            {
                DownloadRecord record (scene.fixture.getRecordFile());
                PackUpdate (record, "Demo", scene.fixture.folders).removePack();
                EXPECT_TRUE (WholeState::of (scene) == removed) << WholeState::of (scene).describe();
                return ended;
            }
            carryOnToTheEnd (scene);
            const auto atEnd = WholeState::of (scene);
            EXPECT_TRUE (atEnd == version2) << atEnd.describe();
            EXPECT_FALSE (scene.fixture.folders.library.getChildFile (".vornix-update").exists());
            return ended;
        });
    if (! ::testing::Test::HasFailure())
        std::cout << kills << " kills, each followed by a start that left the pack whole\n";
}

namespace
{
/** Low End installed, with the student's files in and beside its lessons and presets. */
struct RemovalScene
{
    RemovalScene() { lowEnd.install(); }

    PackFixture fixture;
    DownloadRecord record { fixture.getRecordFile() };
    LowEndPack lowEnd { fixture.folders, record };
};

/** What the student and the next window find: every file but the record with its bytes, and what
    the record says of the pack (its items, what it notes as kept). */
struct StudentsState
{
    juce::StringArray files;
    juce::String recorded;

    static StudentsState of (const RemovalScene& scene)
    {
        StudentsState state { withoutUpdateFolders (describeFilesButRecord (scene.fixture.root)), {} };
        const auto tree = DownloadRecord (scene.fixture.getRecordFile()).copyTree();
        if (const auto* item = findRecordItem (*tree, "Low End"))
            for (auto* group : item->getChildIterator())
                for (auto* entry : group->getChildIterator())
                    state.recorded << group->getStringAttribute ("dir") << "/" << entry->getStringAttribute ("name") << "; ";
        for (const auto& kept : readKeptFiles (*tree, "Low End"))
            state.recorded << "kept " << kept.path << " for " << kept.originalPath << "; ";
        return state;
    }

    bool operator== (const StudentsState& other) const { return files == other.files && recorded == other.recorded; }
    juce::String describe() const { return recorded + "\n" + files.joinIntoString ("\n"); }
};

/** Places below the scene's root, by their paths relative to it. */
juce::StringArray describePlaces (const RemovalScene& scene, const juce::Array<juce::File>& places)
{
    juce::StringArray paths;
    for (const auto& place : places)
        paths.add (place.getRelativePathFrom (scene.fixture.root));
    return paths;
}

/** Where the notices in the record file say the student's files are, of each notice of a removal. */
juce::Array<juce::StringArray> readRemovalNotices (const RemovalScene& scene)
{
    juce::Array<juce::StringArray> notices;
    for (const auto& notice : readStartNotices (*DownloadRecord (scene.fixture.getRecordFile()).copyTree()))
    {
        juce::Array<juce::File> places;
        for (const auto& place : notice.studentsPlaces)
            places.add (place.locate (scene.fixture.folders));
        if (notice.kind == StartNotice::Kind::removed)
        {
            // Named as the student reads it, though the record no longer has the pack.
            EXPECT_EQ (juce::String ("Low End Course"), notice.displayName);
            notices.add (describePlaces (scene, places));
        }
    }
    return notices;
}

bool isUpdatePending (const RemovalScene& scene)
{
    DownloadRecord record (scene.fixture.getRecordFile());
    return PackUpdate (record, "Low End", scene.fixture.folders).isPending();
}

bool holdsARemoval (const RemovalScene& scene)
{
    return DownloadRecord (scene.fixture.getRecordFile()).copyTree()->getChildByName ("packRemoval") != nullptr;
}

bool anyAreaOrStagingLeft (const RemovalScene& scene)
{
    for (const auto& base : scene.fixture.folders.getBases())
        if (getUpdateFolder (base).exists() || getStagingFolder (base).exists())
            return true;
    return false;
}

struct RemovalPhase
{
    const char* name;
    std::function<void (RemovalScene&)> prepare;
    std::function<void (RemovalScene&, const PackUpdate::StepObserver&)> run;
    /** The interface languages (locales) the run is killed in and the next start runs in. */
    const char* writtenIn = "C";
    const char* startedIn = "C";
    /** While the program is down, the student makes a folder where the pack's copy in Documents
        was, once a removal has moved it out. */
    bool folderWhereAnItemWas = false;
};

void removeWith (RemovalScene& scene, const PackUpdate::StepObserver& observer)
{
    DownloadRecord record (scene.fixture.getRecordFile());
    PackUpdate update (record, "Low End", scene.fixture.folders);
    update.setStepObserver (observer);
    update.removePack();
}

/** The next start of the program, from the record file alone. */
void startWith (RemovalScene& scene, const PackUpdate::StepObserver& observer = {})
{
    DownloadRecord record (scene.fixture.getRecordFile());
    PackUpdate::finishInterruptedUpdates (record, scene.fixture.folders, observer);
}

/** Runs `run` killed at step `killAt` in a process of its own whose interface speaks `locale`. */
bool runKilledAtStepIn (const char* locale, const std::function<void (const PackUpdate::StepObserver&)>& run, int killAt)
{
    return runKilledAtStep ([&] (const PackUpdate::StepObserver& observer) {
        installInterfaceLanguage (locale);
        run (observer);
    }, killAt);
}

/** The student's folder where the pack's copy of "Low End Bass" stood in Documents, made when a
    removal under way has moved the copy out and nothing stands there; answers whether it was. */
bool makeAFolderWhereTheCopyWas (const RemovalScene& scene)
{
    const auto place = scene.fixture.folders.documents.getChildFile ("Low End Bass");
    if (! holdsARemoval (scene) || standsThere (place))
        return false;
    LowEndPack::write (place.getChildFile ("Ideas.txt"), "a bass line to try");
    return true;
}

/** The index of the move of the journal in the record file that takes the copy in Documents out. */
int findMoveOfTheCopy (const RemovalScene& scene)
{
    const auto tree = DownloadRecord (scene.fixture.getRecordFile()).copyTree();
    const auto* removal = packUpdateRecord::findRemoval (*tree, "Low End");
    const auto moves = removal != nullptr ? PackJournal::readMoves (*removal) : juce::Array<PackJournal::Move>();
    for (int i = 0; i < moves.size(); ++i)
        if (moves[i].key == "documents" && moves[i].fromArea == "installed" && moves[i].toArea == "removed")
            return i;
    return -1;
}
} // namespace

// REMOVE killed at every boundary between its steps, without and with an update under way, and the
// start after such a kill killed at every step of its own: the next start leaves each item whole
// (the pack as installed, the student's files in it) or gone (the student's files where they were,
// under their own names), never a lesson half there; nothing in a staging folder or an area that no
// update names; the record saying what the disk holds; and, once the removal was in the record, a
// notice that names where the student's files are, as REMOVE itself would have. From there, REMOVE
// reaches the same end. So too when the removal ran in Spanish and the start runs in English, and
// when the student made a folder where the pack's copy in Documents had been moved out while the
// program was down: the start judges each move by where it went, and the name taken stays kept.
TEST (PackUpdateKill, EveryStepOfARemovalLeavesEachItemWholeOrGoneAtTheNextStart)
{
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };
    RemovalScene reference;
    const auto installed = StudentsState::of (reference);
    const auto places = describePlaces (reference, PackUpdate (reference.record, "Low End", reference.fixture.folders).removePack().studentsPlaces);
    const auto removed = StudentsState::of (reference);
    ASSERT_EQ (4, places.size());

    // With the student's folder made where the copy was, once it went: its name is not given back.
    RemovalScene withFolder;
    int moveOfTheCopy = -1;
    PackUpdate removal (withFolder.record, "Low End", withFolder.fixture.folders);
    removal.setStepObserver ([&] (const juce::String& step) {
        if (step == "removal journalled")
            moveOfTheCopy = findMoveOfTheCopy (withFolder);
        if (step == "moved " + juce::String (moveOfTheCopy))
        {
            EXPECT_TRUE (makeAFolderWhereTheCopyWas (withFolder));
        }
    });
    const auto placesWithFolder = describePlaces (withFolder, removal.removePack().studentsPlaces);
    const auto removedWithFolder = StudentsState::of (withFolder);
    ASSERT_TRUE (placesWithFolder.contains ("Documents/Low End Bass (your own)")) << placesWithFolder.joinIntoString (", ");
    ASSERT_TRUE (removedWithFolder.recorded.contains ("kept Low End Bass (your own) for Low End Bass")) << removedWithFolder.describe();

    auto beginAnUpdate = [] (RemovalScene& scene) {
        PackUpdate update (scene.record, "Low End", scene.fixture.folders);
        ASSERT_TRUE (update.begin (*scene.lowEnd.version101).wasOk());
        scene.lowEnd.stage (update, "05 Bass Waves");
    };
    auto killedHalfwayIn = [] (const char* locale) {
        return [locale] (RemovalScene& scene) {
            runKilledAtStepIn (locale, [&] (auto& observer) { removeWith (scene, observer); }, 8);
        };
    };
    const char* spanish = "es_ES.UTF-8";
    const RemovalPhase phases[] = {
        { "removal", [] (RemovalScene&) {}, removeWith },
        { "removal during an update", beginAnUpdate, removeWith },
        { "start after a removal killed halfway", killedHalfwayIn ("C"), startWith },
        { "removal in Spanish, started in English", [] (RemovalScene&) {}, removeWith, spanish, "C" },
        { "start in English after a removal in Spanish killed halfway", killedHalfwayIn (spanish), startWith, "C", "C" },
        { "removal, and a folder of the student's where the copy was", [] (RemovalScene&) {}, removeWith, "C", "C", true },
    };

    int kills = 0;
    for (const auto& phase : phases)
        kills += killAtEveryStep (phase.name, 10, [&] (int killAt) {
            RemovalScene scene;
            phase.prepare (scene);
            bool journalled = holdsARemoval (scene);
            const bool ended = runKilledAtStepIn (
                phase.writtenIn, [&] (const auto& observer) { phase.run (scene, observer); }, killAt);
            journalled = journalled || holdsARemoval (scene);
            const bool folderMade = phase.folderWhereAnItemWas && makeAFolderWhereTheCopyWas (scene);
            const auto& removedNow = folderMade ? removedWithFolder : removed;
            const auto& placesNow = folderMade ? placesWithFolder : places;

            installInterfaceLanguage (phase.startedIn);
            DownloadRecord startRecord (scene.fixture.getRecordFile());
            PackUpdate::finishInterruptedUpdates (startRecord, scene.fixture.folders);
            const auto atStart = StudentsState::of (scene);
            EXPECT_TRUE (atStart == installed || atStart == removedNow) << atStart.describe();

            // The record and the window agree with the disk; no area or staging is left but a
            // pending update's; the student is told of a removal the start finished, and where.
            const bool stillInstalled = atStart == installed;
            EXPECT_EQ (stillInstalled ? 2 : 0, startRecord.getRowState (*scene.lowEnd.version100));
            EXPECT_EQ (isUpdatePending (scene) ? 0 : 1, anyAreaOrStagingLeft (scene) ? 0 : 1);
            EXPECT_TRUE (! isUpdatePending (scene) || stillInstalled);
            const auto notices = readRemovalNotices (scene);
            if (journalled || ! stillInstalled)
            {
                // Journalled, or made whole in the run with no window there to tell it: the notice
                // waits for the next start.
                EXPECT_EQ (1, notices.size());
                EXPECT_EQ (placesNow, notices[0]);
            }
            else
            {
                EXPECT_TRUE (notices.isEmpty());
            }

            if (stillInstalled)
            {
                DownloadRecord record (scene.fixture.getRecordFile());
                EXPECT_EQ (places, describePlaces (scene, PackUpdate (record, "Low End", scene.fixture.folders).removePack().studentsPlaces));
            }
            installInterfaceLanguage ("C");
            const auto atEnd = StudentsState::of (scene);
            EXPECT_TRUE (atEnd == removedNow) << atEnd.describe();
            EXPECT_FALSE (anyAreaOrStagingLeft (scene));
            return ended;
        });
    if (! ::testing::Test::HasFailure())
        std::cout << kills << " kills of a removal, each followed by a start that left every item whole or gone\n";
}

namespace
{
/** Low End at version 100 with the student's files, one of the pack's presets in "05 Bass Waves"
    changed by the student (a file whose name version 101's lesson holds too), and version 101
    staged whole. */
struct SwapScene : RemovalScene
{
    SwapScene()
    {
        LowEndPack::write (lowEnd.lesson ("05 Bass Waves/Patches/Deep.syn"), "my deeper Deep");
        PackUpdate update (record, "Low End", fixture.folders);
        EXPECT_TRUE (update.begin (*lowEnd.version101).wasOk());
        lowEnd.stageTheRest (update);
    }
};

PackUpdate::SwapOutcome swapWith (RemovalScene& scene, const PackUpdate::StepObserver& observer)
{
    DownloadRecord record (scene.fixture.getRecordFile());
    PackUpdate update (record, "Low End", scene.fixture.folders);
    update.setStepObserver (observer);
    return update.swapIn (*scene.lowEnd.version101);
}

/** Where the notices of an update in the record file say the student's files are, of each. */
juce::Array<juce::StringArray> readUpdateNotices (const RemovalScene& scene)
{
    juce::Array<juce::StringArray> notices;
    for (const auto& notice : readStartNotices (*DownloadRecord (scene.fixture.getRecordFile()).copyTree()))
    {
        juce::Array<juce::File> places;
        for (const auto& place : notice.studentsPlaces)
            places.add (place.locate (scene.fixture.folders));
        if (notice.kind == StartNotice::Kind::updated)
            notices.add (describePlaces (scene, places));
    }
    return notices;
}
} // namespace

// A swap that keeps the student's files beside, killed at every boundary between its steps, and
// the start after a kill once every move was made killed at every step of its own, with the swap in
// one interface language and the start in the other: the next start leaves version 101 whole with
// the student's files kept beside under the names the swap gave them, and a notice that names them,
// whatever stands at a move's source again (the changed preset's name, which version 101's lesson
// holds too). From there, REMOVE gives every name back.
TEST (PackUpdateKill, EveryStepOfASwapThatKeepsFilesBesideEndsAtTheNewVersionWhateverTheLanguage)
{
    const juce::ScopeGuard backToEnglish { [] { installInterfaceLanguage ("C"); } };
    struct SwapPhase
    {
        const char* name;
        const char *writtenIn, *startedIn;
        /** The start is what is killed, after a swap killed once every move was made. */
        bool startAfterAKill;
    };
    const char* spanish = "es_ES.UTF-8";
    const SwapPhase phases[] = {
        { "swap in Spanish, started in English", spanish, "C", false },
        { "swap in English, started in Spanish", "C", spanish, false },
        { "start in English after a swap in Spanish killed once every move was made", spanish, "C", true },
    };

    int kills = 0;
    for (const auto& phase : phases)
    {
        // The swap as it runs whole in its language, its steps named, and the removal after it.
        SwapScene reference;
        installInterfaceLanguage (phase.writtenIn);
        juce::StringArray steps;
        const auto outcome = swapWith (reference, [&steps] (const juce::String& step) { steps.add (step); });
        ASSERT_TRUE (outcome.swapped) << outcome.failure;
        const auto keptPlaces = describePlaces (reference, outcome.keptUserFiles);
        const auto swapped = StudentsState::of (reference);
        ASSERT_TRUE (swapped.describe().contains ("05 Bass Waves (" + getKeptNameMarkOfTheInterface() + ")/Patches/Deep.syn"))
            << swapped.describe();
        installInterfaceLanguage ("C");
        DownloadRecord swappedRecord (reference.fixture.getRecordFile());
        PackUpdate (swappedRecord, "Low End", reference.fixture.folders).removePack();
        const auto removed = StudentsState::of (reference);
        ASSERT_FALSE (removed.describe().contains ("(")) << removed.describe();
        const auto everyMoveMade = steps.indexOf ("committed") - 1;

        kills += killAtEveryStep (phase.name, 10, [&] (int killAt) {
            SwapScene scene;
            if (phase.startAfterAKill)
                runKilledAtStepIn (phase.writtenIn, [&] (auto& observer) { swapWith (scene, observer); }, everyMoveMade);
            const auto killedIn = phase.startAfterAKill ? phase.startedIn : phase.writtenIn;
            const bool ended = runKilledAtStepIn (killedIn, [&] (auto& observer) {
                if (phase.startAfterAKill)
                    startWith (scene, observer);
                else
                    swapWith (scene, observer);
            }, killAt);

            installInterfaceLanguage (phase.startedIn);
            startWith (scene);
            const auto atStart = StudentsState::of (scene);
            EXPECT_TRUE (atStart == swapped) << atStart.describe();
            EXPECT_FALSE (isUpdatePending (scene));
            EXPECT_FALSE (anyAreaOrStagingLeft (scene));
            // Kept for the student until an alert has told it: no window ran here to do so.
            const auto notices = readUpdateNotices (scene);
            EXPECT_EQ (1, notices.size());
            if (! notices.isEmpty())
            {
                EXPECT_EQ (keptPlaces, notices[0]);
            }

            DownloadRecord record (scene.fixture.getRecordFile());
            PackUpdate (record, "Low End", scene.fixture.folders).removePack();
            const auto atEnd = StudentsState::of (scene);
            EXPECT_TRUE (atEnd == removed) << atEnd.describe();
            EXPECT_FALSE (anyAreaOrStagingLeft (scene));
            return ended;
        });
    }
    if (! ::testing::Test::HasFailure())
        std::cout << kills << " kills of a swap, each followed by a start that left the new version whole\n";
}
