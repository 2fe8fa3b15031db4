/*
 * Sets up lesson tests. LessonPackFixture copies the fixture lessons into a uniquely named level
 * folder inside the program's own Resources. It adds generated MIDI clips, one broken clip and
 * placeholder demonstration files, and can write a user file whose level lists those lessons; its
 * destructor deletes both folders. LessonShell writes that user file, lets a test edit it, starts
 * a ShellFixture on it and launches lessons, and LessonScreenDriver clicks through a launched
 * challenge, answering each patch right or wrong. LessonsShell instead copies a fixture user into
 * the temporary home and points the global resource paths at a Resources folder there until it is
 * destroyed.
 */
#include "lessons/LessonTestSupport.h"

#include "engine/SynthParameters.h"
#include "gui/Module.h"
#include "gui/ScreenKind.h"
#include "lessons/ChallengeScoring.h"
#include "platform/PlatformFolders.h"
#include "platform/XmlReader.h"
#include "shared/ResourcePaths.h"
#include "shell/SettingsFile.h"
#include "support/PackRecord.h"
#include "synthpanel/PresetFile.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
// One fixture lesson: the name written to the user file, the folder used both under the fixtures
// source and under the level, the lesson type attribute, and whether a placeholder demonstration
// is written.
struct FixtureLesson
{
    const char* name;
    const char* folder;
    const char* type;
    bool withDemonstration;
};

// Order matters: writeUserFile numbers lessons from 1 in this order and writes the array length as
// totalLessons, so the seven entries give ids 1 to 7 and totalLessons 7.
const FixtureLesson kLessons[] = {
    { LessonPackFixture::threePatches, "three-patches", "challenge", true },
    { LessonPackFixture::nextLesson, "next-lesson", "challenge", true },
    { LessonPackFixture::missingParts, "missing-parts", "challenge", false },
    { LessonPackFixture::corrupt, "corrupt", "challenge", false },
    { LessonPackFixture::hostile, "hostile", "challenge", false },
    { LessonPackFixture::task, "task", "task", true },
    { LessonPackFixture::lastTask, "last-task", "task", true },
};

// Each clip's file name with the note number writeClip repeats in it; every lesson folder gets all
// three.
const std::pair<const char*, int> kClips[] = { { "clipA", 60 }, { "clipB", 64 }, { "clipC", 67 } };
} // namespace

LessonPackFixture::LessonPackFixture()
{
    // The process id plus a random hex suffix keep the folder name unique, so parallel test
    // processes, or two fixtures in one process, never share a level folder.
    levelPath = "Fixture Level " + juce::String ((int) getpid()) + "-"
                + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    const auto resources = getProgramResourcesFolder();
    // Both folders sit under the built-in pack in the program's own Resources, so the destructor
    // has to remove them.
    levelFolder = resources.getChildFile ("Challenges").getChildFile (kBuiltInLessonPackName).getChildFile (levelPath);
    demonstrationFolder =
        resources.getChildFile ("Demonstrations").getChildFile (kBuiltInLessonPackName).getChildFile (levelPath);

    const auto source = getFixturesFolder().getChildFile ("lessons");
    for (const auto& lesson : kLessons)
    {
        const auto folder = levelFolder.getChildFile (lesson.folder);
        folder.createDirectory();
        // A lesson without a source folder still gets its folder and the generated Midi files, so
        // those files are all it holds.
        if (source.getChildFile (lesson.folder).isDirectory())
            source.getChildFile (lesson.folder).copyDirectoryTo (folder);

        const auto midi = folder.getChildFile ("Midi");
        midi.createDirectory();
        for (const auto& [clip, note] : kClips)
            writeClip (midi.getChildFile (juce::String (clip) + ".mid"), note);
        // The file starts with the MIDI header tag and holds nothing after it, so each lesson has
        // an unreadable clip next to the good ones.
        midi.getChildFile ("clipBad.mid").replaceWithText ("MThd but nothing more");

        if (lesson.withDemonstration)
        {
            const auto video = demonstrationFolder.getChildFile (lesson.folder).getChildFile ("Demo.mp4");
            video.getParentDirectory().createDirectory();
            // The demonstration is plain text under a .mp4 name.
            video.replaceWithText ("a demonstration stands here");
        }
    }
}

LessonPackFixture::~LessonPackFixture()
{
    // Everything under both trees is deleted, including anything written there during the test.
    levelFolder.deleteRecursively();
    demonstrationFolder.deleteRecursively();
}

juce::File LessonPackFixture::getLessonFolder (const juce::String& lessonPath) const
{
    return levelFolder.getChildFile (lessonPath);
}

juce::File LessonPackFixture::getDemonstrationFile (const juce::String& lessonPath) const
{
    // Follows the constructor's layout; for lessons written without a demonstration this path does
    // not exist.
    return demonstrationFolder.getChildFile (lessonPath).getChildFile ("Demo.mp4");
}

void LessonPackFixture::writeClip (const juce::File& file, int noteNumber)
{
    // Writes four quarter notes on channel 1, each held for three quarters of a beat. At 480 ticks
    // per quarter they start at 0, 480, 960 and 1440 and end 360 ticks later, and the end-of-track
    // marker sits at 1920.
    constexpr int ticksPerQuarter = 480;
    juce::MidiMessageSequence track;
    // 500000 microseconds per quarter is 120 bpm, so the four beats last two seconds.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    for (int beat = 0; beat < 4; ++beat)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, noteNumber, (juce::uint8) 100), beat * ticksPerQuarter);
        track.addEvent (juce::MidiMessage::noteOff (1, noteNumber), beat * ticksPerQuarter + ticksPerQuarter * 3 / 4);
    }
    track.addEvent (juce::MidiMessage::endOfTrack(), 4 * ticksPerQuarter);
    // Links each note-on to its note-off before the sequence is written.
    track.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    midi.addTrack (track);
    // Deleting first matters because a JUCE FileOutputStream opened on an existing file writes at
    // its end instead of replacing it.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    // The 0 selects a type 0 (single-track) MIDI file.
    midi.writeTo (stream, 0);
}

juce::File LessonPackFixture::writeUserFile (const juce::File& folder, const juce::String& currentLesson) const
{
    juce::XmlElement props ("props");
    props.setAttribute ("username", "Ada");
    // Automatic help videos are off and each listed help video is marked as watched, along with
    // the sidebar, loop and autoplay switched off.
    props.setAttribute ("autoLaunchHelpVids", "false");
    for (auto* flag : { "introVidWatched", "demoVidWatched", "chal1VidWatched", "chal2VidWatched", "finishVidWatched",
                        "miscVidWatched", "quizVidWatched", "standaloneVidWatched" })
        props.setAttribute (flag, "true");
    props.setAttribute ("sidebarIsVisible", "false");
    props.setAttribute ("isLoopEnabled", "false");
    props.setAttribute ("autoPlayEnabled", "false");
    props.setAttribute ("currentSection", kBuiltInLessonPackName);
    props.setAttribute ("currentLevel", "Fixtures");
    props.setAttribute ("currentLesson", currentLesson);

    // The master, section, level and lesson nesting is the shape findLessonElement walks. The
    // level's path is the unique levelPath, so the lessons resolve to this fixture's folder.
    auto* section = props.createNewChildElement ("master")->createNewChildElement ("section");
    section->setAttribute ("name", kBuiltInLessonPackName);
    section->setAttribute ("totalLessons", (int) std::size (kLessons));
    section->setAttribute ("lessonsPassed", 0);
    auto* level = section->createNewChildElement ("level");
    level->setAttribute ("name", "Fixtures");
    level->setAttribute ("path", levelPath);
    level->setAttribute ("id", 1);

    int id = 1;
    for (const auto& lesson : kLessons)
    {
        auto* element = level->createNewChildElement ("lesson");
        element->setAttribute ("name", lesson.name);
        element->setAttribute ("path", lesson.folder);
        element->setAttribute ("type", lesson.type);
        element->setAttribute ("id", id++);
        // Every lesson is written unlocked ("ul" true) except the one named nextLesson, and none
        // is finished or scored.
        element->setAttribute ("ul", juce::String (lesson.name) == nextLesson ? "false" : "true");
        element->setAttribute ("finished", "false");
        element->setAttribute ("score", 0);
    }

    props.createNewChildElement ("loadedPacks")->createNewChildElement ("pack")->setAttribute ("name", kBuiltInLessonPackName);

    const auto file = folder.getChildFile ("Ada.syn");
    props.writeTo (file);
    return file;
}

//==============================================================================
LessonShell::LessonShell() = default;

bool LessonShell::start (const juce::String& currentLesson, const std::function<void (juce::XmlElement&)>& editUser,
                         const juce::String& outputName)
{
    // The user file goes into the shell's temporary home. When editUser is given, the parsed
    // document is edited and written back before writeSettings names the file, so the shell starts
    // on the edited version.
    userFile = pack.writeUserFile (shell.home.getFolder(), currentLesson);
    if (editUser)
    {
        auto xml = juce::parseXML (userFile);
        editUser (*xml);
        xml->writeTo (userFile);
    }

    shell.writeSettings (userFile, true, outputName);
    shell.start();
    // If either wait fails, start returns false before the collected alerts are cleared.
    if (! shell.waitForHome())
        return false;

    // Lessons need the saved device.
    if (! shell.waitForAudioOutput())
        return false;

    // Alert titles collected during start-up are dropped, so launch's failure report lists only
    // alerts raised afterwards.
    shell.script->alertTitles.clear();
    return true;
}

bool LessonShell::launch (const juce::String& lessonName, int timeoutMs, int firstFileIndex)
{
    // The lesson is made current through the user profile and then launched through the top
    // component.
    user().goToLesson (lessonName);
    top().launchCurrentLesson();

    // The seed is only set when a lesson screen results; task screens give a null lesson() and
    // keep their play order.
    if (firstFileIndex >= 0 && lesson() != nullptr)
    {
        // Tries seeds upwards from 0 until the shuffle of three files puts the wanted index first.
        // For example, if seed 0 gave {2, 0, 1} and seed 1 gave {1, 2, 0}, firstFileIndex 1 would
        // stop at seed 1. A seed is only found for indexes 0 to 2.
        unsigned int seed = 0;
        while (ChallengeScoring::shuffledPlayOrder (3, seed)[0] != firstFileIndex)
            ++seed;
        // Installed before any messages are pumped; the source returns the found seed on every
        // call.
        lesson()->getChallenge().setShuffleSeedSource ([seed] { return seed; });
    }

    const bool shown = pumpMessagesUntil (
        [this] { return top().isScreenShown() && top().getCurrentModule() != nullptr && top().getCurrentModule()->isVisible(); },
        timeoutMs);
    // Returning to the home screen records a test failure even when the wait succeeded, but the
    // return value reflects only the wait. The report names the screen kind, the audio output and
    // the alert titles.
    if (! shown || top().getModuleKind() == ScreenKind::home)
        ADD_FAILURE() << "launch of " << lessonName << " ended on screen " << top().getModuleKind() << "; output \""
                      << top().getAudioOutputDeviceName() << "\"; alerts: "
                      << shell.script->alertTitles.joinIntoString (" | ");
    return shown;
}

void addBrimvaleLevels (juce::XmlElement& props)
{
    // Reads the built-in course outline from the program's Resources.
    const auto outline = readXmlFileLoggingErrors (
        getProgramResourcesFolder().getChildFile ("Challenges/Brimvale/Master.xml"), 1 << 20);
    // ASSERT_NE returns from this void function on failure, so a missing outline leaves props
    // unchanged.
    ASSERT_NE (outline, nullptr);

    auto* section = props.getChildByName ("master")->getChildByName ("section");

    for (auto* level : outline->getChildByName ("section")->getChildIterator())
    {
        // A deep copy is needed because the outline document owns its levels and is freed on
        // return; addChildElement hands each copy to the user's section.
        auto* copy = new juce::XmlElement (*level);

        // Every direct child of a copied level is treated as a lesson and unlocked.
        for (auto* lesson : copy->getChildIterator())
            lesson->setAttribute ("ul", "true");

        section->addChildElement (copy);
    }
}

// Walks every section and level under master and returns the first lesson whose name matches, so
// with duplicate names the earliest in document order wins. Without a master element it returns
// nullptr. The pointer is owned by props.
juce::XmlElement* findLessonElement (juce::XmlElement& props, const juce::String& lessonName)
{
    if (auto* master = props.getChildByName ("master"))
        for (auto* section : master->getChildIterator())
            for (auto* level : section->getChildIterator())
                for (auto* lessonElement : level->getChildIterator())
                    if (lessonElement->getStringAttribute ("name") == lessonName)
                        return lessonElement;
    return nullptr;
}

std::unique_ptr<juce::XmlElement> LessonShell::readLessonFromDisk (const juce::String& lessonName)
{
    // Parses the file anew on each call, so the result shows what was last saved.
    auto xml = juce::parseXML (userFile);
    if (xml == nullptr)
        return nullptr;

    if (auto* element = findLessonElement (*xml, lessonName))
        return std::make_unique<juce::XmlElement> (*element);
    return nullptr;
}

bool LessonScreenDriver::playToTheEnd (bool right)
{
    // Each step answers when the next button is in submit mode, then clicks next. The 40-step cap
    // bounds the loop, and a click that times out returns false at once.
    for (int step = 0; step < 40 && ! lesson()->isFinished(); ++step)
    {
        if (challenge().getNextMode() == ChallengeComponent::submitMode)
            right ? answerWithHiddenPatch() : answerWithResetPatch();
        if (! clickNextAndWait())
            return false;
    }
    return lesson()->isFinished();
}

void LessonScreenDriver::click (juce::Button* button)
{
    // ASSERT_NE returns early on a null button; after the click, pumpMessagesFor lets queued
    // callbacks run.
    ASSERT_NE (button, nullptr);
    button->triggerClick();
    pumpMessagesFor (20);
}

bool LessonScreenDriver::showChallengeView()
{
    click (lesson()->findButton ("chalButton"));
    return pumpMessagesUntil ([this] { return challenge().isShowing(); });
}

bool LessonScreenDriver::clickNextAndWait (int timeoutMs)
{
    auto& c = challenge();
    // The mode and position are captured before the click, so the wait can tell that the step
    // moved on.
    const int modeBefore = c.getNextMode();
    const int positionBefore = c.getCurrentPosition();
    click (c.findButton ("nextButton"));
    return pumpMessagesUntil (
        [&] {
            // Done only when input is accepted again, no switch is pending, and the mode or
            // position changed or the lesson finished. For example, a submit from submitMode ends
            // once the mode becomes nextOrFinishMode. Capturing c by reference is sound because
            // the lambda runs only inside this call.
            return c.isAcceptingInput() && ! c.isSwitchPending()
                   && (c.getNextMode() != modeBefore || c.getCurrentPosition() != positionBefore
                       || lesson()->isFinished());
        },
        timeoutMs);
}

void LessonScreenDriver::answerWithHiddenPatch()
{
    click (challenge().findButton ("myPatchButton"));
    pumpMessagesUntil ([this] { return ! challenge().isSwitchPending(); });
    // Loading the hidden patch's own file after the switch makes the user's patch identical to it.
    challenge().getSynthHost().getPresetHandler()->loadPresetFromPath (challenge().getCurrentPatchFile());
}

void LessonScreenDriver::answerWithResetPatch()
{
    click (challenge().findButton ("myPatchButton"));
    // Only switches to the user's patch and waits, leaving on the panel whatever patch the switch
    // leaves there.
    pumpMessagesUntil ([this] { return ! challenge().isSwitchPending(); });
}

int LessonScreenDriver::submitAnswer (bool right)
{
    right ? answerWithHiddenPatch() : answerWithResetPatch();
    // These checks are EXPECT, not ASSERT, so the star count is still returned when they fail.
    EXPECT_TRUE (clickNextAndWait());
    EXPECT_EQ (challenge().getNextMode(), ChallengeComponent::nextOrFinishMode);
    EXPECT_TRUE (top.areStarsShown());
    return top.getStarCount();
}

LessonsShell::LessonsShell()
{
    // The Resources tree lives in the temporary home: an empty Challenges folder, the install
    // records and a copy of the shipped Audio folder.
    resources = shell.home.getFolder().getChildFile ("Resources");
    resources.getChildFile ("Challenges").createDirectory();
    // The packs whose lessons the fixture users' courses hold are installed, though their lessons'
    // files are not laid out: the course lists only installed packs' lessons.
    recordPacksInstalled (resources, { "Bass Pack", "Pad Pack" });
    getProgramResourcesFolder().getChildFile ("Audio").copyDirectoryTo (resources.getChildFile ("Audio"));
}

LessonsShell::~LessonsShell()
{
    // The window is destroyed first, so no shell component is alive when the global paths go back
    // to the program's Resources.
    shell.window.reset();
    gResourcesPath = getProgramResourcesFolder().getFullPathName() + juce::File::getSeparatorString();
    gAudioResourcesPath = gResourcesPath + "Audio" + juce::File::getSeparatorString();
}

bool LessonsShell::start (const juce::String& userFixture, const juce::String& outputName,
                          const std::function<void (juce::XmlElement&)>& editUser)
{
    // The copy, the optional edit, the settings and the start run in that order, so the shell
    // reads the edited file.
    userFile = shell.home.getFolder().getChildFile ("Ada.syn");
    getFixturesFolder().getChildFile ("lessons").getChildFile (userFixture).copyFileTo (userFile);
    if (editUser)
    {
        auto xml = juce::parseXML (userFile);
        editUser (*xml);
        xml->writeTo (userFile);
    }
    shell.writeSettings (userFile, true, outputName);
    shell.start();

    // The shell has set its paths; the start-up itself runs once messages flow.
    gResourcesPath = resources.getFullPathName() + juce::File::getSeparatorString();
    gAudioResourcesPath = gResourcesPath + "Audio" + juce::File::getSeparatorString();

    // Succeeds only if the home screen appears with a sidebar; sidebar() dereferences that pointer
    // without a check.
    return shell.waitForHome() && shell.top().getSidebar() != nullptr;
}

OVTreeViewItem* LessonsShell::levelItem (const juce::String& levelName)
{
    // Levels are the root item's direct children, found by name; gives nullptr when the tree has
    // no root.
    auto* root = sidebar().getRootItem();
    return root != nullptr ? root->findChildItem (levelName) : nullptr;
}

OVTreeViewItem* LessonsShell::lessonItem (const juce::String& levelName, const juce::String& lessonName)
{
    auto* level = levelItem (levelName);
    if (level == nullptr)
        return nullptr;

    // The level is opened before its lesson items are searched, and it stays open.
    level->setOpen (true);
    return level->findChildItem (lessonName);
}

juce::Component* LessonsShell::rowComponent (OVTreeViewItem* item)
{
    if (item == nullptr)
        return nullptr;

    auto& tree = sidebar().getTreeView();
    // Scrolling the item into view comes before the wait, which then waits for the tree to give
    // the item a component.
    tree.scrollToKeepItemVisible (item);

    juce::Component* row = nullptr;
    // Waits up to 2000 for the item component's first child to have a nonzero width. On timeout it
    // returns the last value seen, which may be nullptr or a row with zero width.
    pumpMessagesUntil ([&] {
        auto* itemComponent = tree.getItemComponent (item);
        row = itemComponent != nullptr ? itemComponent->getChildComponent (0) : nullptr;
        return row != nullptr && row->getWidth() > 0;
    }, 2000);
    return row;
}

OVTreeLevelComp* LessonsShell::levelRow (const juce::String& levelName)
{
    // dynamic_cast gives nullptr when the row is of another kind or was not found.
    return dynamic_cast<OVTreeLevelComp*> (rowComponent (levelItem (levelName)));
}

OVTreeLessonComp* LessonsShell::lessonRow (const juce::String& levelName, const juce::String& lessonName)
{
    return dynamic_cast<OVTreeLessonComp*> (rowComponent (lessonItem (levelName, lessonName)));
}

std::unique_ptr<juce::XmlElement> LessonsShell::readUserFile() const
{
    return juce::parseXML (userFile);
}

juce::File LessonsShell::getQuizFolder() const
{
    return resources.getChildFile ("Challenges/Brimvale/Level 1/Wave Quiz");
}

void LessonsShell::writeQuizPack (const juce::String& definition)
{
    const auto folder = getQuizFolder();
    folder.getChildFile ("Presets").createDirectory();
    folder.getChildFile ("Midi").createDirectory();
    folder.getChildFile ("Index.xml").replaceWithText (definition);

    // Every preset is a copy of the shipped reset preset that differs only in osc1Wave; the
    // jassert fires only in debug builds.
    const auto reset = PresetFile::read (getProgramResourcesFolder().getChildFile ("Challenges").getChildFile ("Reset"));
    jassert (reset != nullptr);
    for (const auto& [name, wave] : { std::pair<const char*, int> { "Saw.xml", 1 }, { "Square.xml", 2 }, { "Sine Soft.xml", 5 } })
    {
        juce::XmlElement preset (*reset);
        preset.setAttribute ("osc1Wave", wave);
        PresetFile::write (preset, folder.getChildFile ("Presets").getChildFile (name));
    }

    // One A3 held for four beats at 60 bpm: four seconds.
    constexpr int ticksPerBeat = 960;
    juce::MidiMessageSequence track;
    // 1000000 microseconds per quarter gives the 60 bpm, and the note-off lands 3840 ticks in.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (1000000), 0.0);
    track.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0.0);
    track.addEvent (juce::MidiMessage::noteOff (1, 57), 4.0 * ticksPerBeat);
    track.updateMatchedPairs();
    juce::MidiFile clip;
    clip.setTicksPerQuarterNote (ticksPerBeat);
    clip.addTrack (track);
    for (auto* name : { "Midi.mid", "Midi a.mid", "Midi b.mid", "Midi c.mid", "Midi d.mid" })
    {
        juce::FileOutputStream out (folder.getChildFile ("Midi").getChildFile (name));
        // FileOutputStream opens an existing file at its end, so the position reset and truncate
        // make each write replace the old clip; all five files get the same clip.
        out.setPosition (0);
        out.truncate();
        clip.writeTo (out);
    }
}

QuizComponent* LessonsShell::launchQuizFromSidebar()
{
    // Needs writeQuizPack and a user whose course lists "Wave Quiz" under "1. First Sounds".
    auto* row = lessonRow ("1. First Sounds", "Wave Quiz");
    if (row == nullptr)
        return nullptr;

    row->getGoButton().triggerClick();
    // Waits up to 20000 for a shown, visible quiz module; returns nullptr if the row is missing or
    // the current module is not a quiz.
    pumpMessagesUntil ([this] {
        return top().getModuleKind() == ScreenKind::quiz && top().isScreenShown() && top().getCurrentModule() != nullptr
            && top().getCurrentModule()->isVisible();
    }, 20000);
    return dynamic_cast<QuizComponent*> (top().getCurrentModule());
}
