/*
 * Gives lesson tests a shell whose user comes from a fixture file and whose resources live in a
 * Resources folder inside the temporary home. The constructor creates Challenges and copies the
 * shipped Audio. start copies the user file, writes settings, starts the shell and then points
 * gResourcesPath and gAudioResourcesPath at that folder; the destructor closes the window and
 * restores the program's paths and two lesson flags. In between, sidebar helpers find level and
 * lesson items and wait for their rows, findLesson reads lessons from a user document, and
 * writeQuizPack and launchQuizFromSidebar build and open a quiz lesson.
 */
#include "lessons/LessonsTestSupport.h"

#include "engine/SynthParameters.h"
#include "lessons/Module.h"
#include "platform/PlatformFolders.h"
#include "synthpanel/PresetFile.h"
#include "shell/ShellState.h"

LessonsShell::LessonsShell()
{
    resources = shell.home.getFolder().getChildFile ("Resources");
    resources.getChildFile ("Challenges").createDirectory();
    getProgramResourcesFolder().getChildFile ("Audio").copyDirectoryTo (resources.getChildFile ("Audio"));
}

LessonsShell::~LessonsShell()
{
    // The window goes first, so no shell component outlives the switch of the global paths.
    shell.window.reset();
    gResourcesPath = getProgramResourcesFolder().getFullPathName() + juce::File::getSeparatorString();
    gAudioResourcesPath = gResourcesPath + "Audio" + juce::File::getSeparatorString();
    // Both lesson flags are set back to started from home with no lesson in progress, so a lesson
    // a test launched leaves neither flag behind.
    gLessonStartedFromHome = true;
    g_lessonInProgress = false;
}

bool LessonsShell::start (const juce::String& userFixture, const juce::String& outputName)
{
    // Unlike the path globals, the user file and settings must be in place before start, because
    // the shell reads them.
    userFile = shell.home.getFolder().getChildFile ("Ada.syn");
    getFixturesFolder().getChildFile ("lessons").getChildFile (userFixture).copyFileTo (userFile);
    shell.writeSettings (userFile, true, outputName);
    shell.start();

    // The shell has set its paths; the start-up itself runs once messages flow.
    gResourcesPath = resources.getFullPathName() + juce::File::getSeparatorString();
    gAudioResourcesPath = gResourcesPath + "Audio" + juce::File::getSeparatorString();

    // Succeeds only if home appears with a sidebar; sidebar() dereferences it unchecked.
    return shell.waitForHome() && shell.top().getSidebar() != nullptr;
}

OVTreeViewItem* LessonsShell::levelItem (const juce::String& levelName)
{
    auto* root = sidebar().getRootItem();
    return root != nullptr ? root->findChildItem (levelName) : nullptr;
}

OVTreeViewItem* LessonsShell::lessonItem (const juce::String& levelName, const juce::String& lessonName)
{
    auto* level = levelItem (levelName);
    if (level == nullptr)
        return nullptr;

    // Opened before its children are searched, and left open.
    level->setOpen (true);
    return level->findChildItem (lessonName);
}

juce::Component* LessonsShell::rowComponent (OVTreeViewItem* item)
{
    if (item == nullptr)
        return nullptr;

    auto& tree = sidebar().getTreeView();
    tree.scrollToKeepItemVisible (item);

    juce::Component* row = nullptr;
    // Waits up to 2000 for the item's first child to have a nonzero width; on timeout the last
    // value seen, possibly nullptr, is returned.
    pumpMessagesUntil ([&] {
        auto* itemComponent = tree.getItemComponent (item);
        row = itemComponent != nullptr ? itemComponent->getChildComponent (0) : nullptr;
        return row != nullptr && row->getWidth() > 0;
    }, 2000);
    return row;
}

OVTreeLevelComp* LessonsShell::levelRow (const juce::String& levelName)
{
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

// Walks every section and level under master and returns the first name match in document order,
// or nullptr without a master element; the pointer is owned by props.
juce::XmlElement* LessonsShell::findLesson (juce::XmlElement& props, const juce::String& lessonName)
{
    if (auto* master = props.getChildByName ("master"))
        for (auto* section : master->getChildIterator())
            for (auto* level : section->getChildIterator())
                for (auto* lesson : level->getChildIterator())
                    if (lesson->getStringAttribute ("name") == lessonName)
                        return lesson;

    return nullptr;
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

    // Each preset copies the shipped reset preset and changes only osc1Wave; the jassert fires
    // only in debug builds.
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
    // 1000000 microseconds per quarter is 60 bpm; the note-off lands 3840 ticks in.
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
        // A FileOutputStream opens an existing file at its end, so resetting the position and
        // truncating make each write replace the old clip.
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
    pumpMessagesUntil ([this] {
        // Readiness is read from the gScreenShown global; Module::quizKind is the quiz screen's
        // kind.
        return top().getModuleKind() == Module::quizKind && gScreenShown && top().getCurrentModule() != nullptr
            && top().getCurrentModule()->isVisible();
    }, 20000);
    // nullptr when the row's click leaves a module that is not a quiz, including after the 20000
    // timeout.
    return dynamic_cast<QuizComponent*> (top().getCurrentModule());
}
