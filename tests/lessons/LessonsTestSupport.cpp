#include "lessons/LessonsTestSupport.h"

#include "platform/PlatformFolders.h"
#include "shell/ShellState.h"

LessonsShell::LessonsShell()
{
    resources = shell.home.getFolder().getChildFile ("Resources");
    resources.getChildFile ("Challenges").createDirectory();
    getProgramResourcesFolder().getChildFile ("Audio").copyDirectoryTo (resources.getChildFile ("Audio"));
}

LessonsShell::~LessonsShell()
{
    shell.window.reset();
    gResourcesPath = getProgramResourcesFolder().getFullPathName() + juce::File::getSeparatorString();
    gAudioResourcesPath = gResourcesPath + "Audio" + juce::File::getSeparatorString();
    gLessonStartedFromHome = true;
    g_lessonInProgress = false;
}

bool LessonsShell::start (const juce::String& userFixture)
{
    userFile = shell.home.getFolder().getChildFile ("Ada.syn");
    getFixturesFolder().getChildFile ("lessons").getChildFile (userFixture).copyFileTo (userFile);
    shell.writeSettings (userFile, true);
    shell.start();

    // The shell has set its paths; the start-up itself runs once messages flow.
    gResourcesPath = resources.getFullPathName() + juce::File::getSeparatorString();
    gAudioResourcesPath = gResourcesPath + "Audio" + juce::File::getSeparatorString();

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
