#pragma once

#include "lessons/OVTreeLessonComp.h"
#include "lessons/OVTreeLevelComp.h"
#include "lessons/QuizComponent.h"
#include "lessons/SidebarComponent.h"
#include "shell/ShellTestSupport.h"

/*  A returning user from a fixture user file on the home screen of the real
    shell (JACK dummy server, virtual display), with a Resources folder of its
    own in the temporary home: its "Audio" holds copies of the shipped sounds,
    its "Challenges" whatever the test writes there.
*/
class LessonsShell
{
public:
    LessonsShell();
    ~LessonsShell();

    /** Copies tests/fixtures/lessons/<userFixture> into the home, starts the shell and waits for home. */
    bool start (const juce::String& userFixture = "sidebar-user.syn", const juce::String& outputName = {});

    TopComponent& top() { return shell.top(); }
    SidebarComponent& sidebar() { return *shell.top().getSidebar(); }

    OVTreeViewItem* levelItem (const juce::String& levelName);
    OVTreeViewItem* lessonItem (const juce::String& levelName, const juce::String& lessonName);
    /** The row component of an item, once the tree has laid it out (levels are opened first). */
    OVTreeLevelComp* levelRow (const juce::String& levelName);
    OVTreeLessonComp* lessonRow (const juce::String& levelName, const juce::String& lessonName);

    /** The folder of the fixture user's quiz lesson "Wave Quiz". */
    juce::File getQuizFolder() const;

    /** Writes the quiz lesson: Index.xml with `definition`, the presets "Saw.xml", "Square.xml" and
        "Sine Soft.xml" (the reset patch with that oscillator wave) and the phrases "Midi.mid" and
        "Midi a.mid" to "Midi d.mid" (one long A3). */
    void writeQuizPack (const juce::String& definition);

    /** Launches "Wave Quiz" with its row's launch button and waits until the quiz shows. */
    QuizComponent* launchQuizFromSidebar();

    /** The user file as it is on disk now. */
    std::unique_ptr<juce::XmlElement> readUserFile() const;

    /** The lesson element of the user file on disk. */
    static juce::XmlElement* findLesson (juce::XmlElement& props, const juce::String& lessonName);

    ShellFixture shell;
    juce::File userFile;
    juce::File resources;

private:
    juce::Component* rowComponent (OVTreeViewItem* item);
};
