#pragma once

#include "lessons/ChallengeComponent.h"
#include "lessons/LessonComponent.h"
#include "lessons/OVTreeLessonComp.h"
#include "lessons/OVTreeLevelComp.h"
#include "lessons/QuizComponent.h"
#include "lessons/SidebarComponent.h"
#include "lessons/TaskComponent.h"
#include "shell/ShellTestSupport.h"

/** The element of the lesson named `lessonName` in a user document, or nullptr. */
juce::XmlElement* findLessonElement (juce::XmlElement& props, const juce::String& lessonName);

/** Adds the built-in course's levels, as its outline lists them, to the fixture user's section,
    every lesson unlocked (an `editUser` of LessonShell::start). */
void addBrimvaleLevels (juce::XmlElement& props);

/*  The lesson packs of tests/fixtures/lessons laid into the test runner's
    Resources for this process only (a level folder named after the process,
    so parallel runs never share one), with their MIDI clips written by
    juce::MidiFile (type 0 with a tempo) and dummy demonstration files; all of
    it removed again at the end. Also writes the user file that lists them.
*/
class LessonPackFixture
{
public:
    LessonPackFixture();
    ~LessonPackFixture();

    /** The level's folder name inside the built-in pack. */
    juce::String getLevelPath() const { return levelPath; }
    juce::File getLessonFolder (const juce::String& lessonPath) const;
    juce::File getDemonstrationFile (const juce::String& lessonPath) const;

    /** A user of the built-in pack whose level lists the fixture lessons, with every help video
        seen and automatic help videos off; the current lesson is `currentLesson`. */
    juce::File writeUserFile (const juce::File& folder, const juce::String& currentLesson) const;

    static constexpr const char* threePatches = "Three Patches";
    static constexpr const char* nextLesson = "Next Lesson";
    static constexpr const char* missingParts = "Missing Parts";
    static constexpr const char* corrupt = "Corrupt";
    static constexpr const char* hostile = "Hostile";
    static constexpr const char* task = "Task";
    static constexpr const char* lastTask = "Last Task";

    /** A two-second clip of quarter notes at 120 bpm, type 0 with its tempo. */
    static void writeClip (const juce::File& file, int noteNumber);

private:
    juce::String levelPath;
    juce::File levelFolder, demonstrationFolder;
};

/** Plays the lesson screen the shell shows as a student does: its keys clicked, patches answered
    right (the hidden patch's own file) or wrong (the reset patch left on the panel). */
class LessonScreenDriver
{
public:
    explicit LessonScreenDriver (TopComponent& shellTop) : top (shellTop) {}

    LessonComponent* lesson() { return dynamic_cast<LessonComponent*> (top.getCurrentModule()); }
    ChallengeComponent& challenge() { return lesson()->getChallenge(); }

    /** Answers every remaining patch (right or wrong) until the finish panel shows. */
    bool playToTheEnd (bool right);
    /** Clicks a button the way a user's click ends (the listeners run at once). */
    static void click (juce::Button* button);
    /** Shows the challenge view and waits until it is shown. */
    bool showChallengeView();
    /** Clicks next and waits until the step it started has finished (input accepted again). */
    bool clickNextAndWait (int timeoutMs = 10000);
    /** Puts the hidden patch's own file on the panel as the user's patch (a perfect answer). */
    void answerWithHiddenPatch();
    /** Leaves the user's patch at the reset patch (a wrong answer). */
    void answerWithResetPatch();
    /** Answers the patch in hand (right or with the reset) and submits it; returns the stars the header shows. */
    int submitAnswer (bool right);

private:
    TopComponent& top;
};

/** A shell on the JACK server with the fixture pack and its user, ready to launch lessons. */
class LessonShell
{
public:
    LessonShell();

    /** Starts the shell with the user file at `currentLesson` and waits for the home screen. */
    bool start (const juce::String& currentLesson, const std::function<void (juce::XmlElement&)>& editUser = {},
                const juce::String& outputName = {});

    /** Makes `lessonName` current and launches it; true once its screen is shown. With a
        `firstFileIndex`, the play order is shuffled with a seed that plays that file first. */
    bool launch (const juce::String& lessonName, int timeoutMs = 20000, int firstFileIndex = -1);

    TopComponent& top() { return shell.top(); }
    LessonComponent* lesson() { return dynamic_cast<LessonComponent*> (top().getCurrentModule()); }
    TaskComponent* task() { return dynamic_cast<TaskComponent*> (top().getCurrentModule()); }
    ChallengeComponent& challenge() { return lesson()->getChallenge(); }
    UserProfile& user() { return top().getUserProfile(); }

    /** The current lesson's element as the user file on disk holds it now. */
    std::unique_ptr<juce::XmlElement> readLessonFromDisk (const juce::String& lessonName);

    /** The lesson screen's driver (LessonScreenDriver). */
    LessonScreenDriver screen() { return LessonScreenDriver (top()); }
    bool playToTheEnd (bool right) { return screen().playToTheEnd (right); }
    static void click (juce::Button* button) { LessonScreenDriver::click (button); }
    bool showChallengeView() { return screen().showChallengeView(); }
    bool clickNextAndWait (int timeoutMs = 10000) { return screen().clickNextAndWait (timeoutMs); }
    void answerWithHiddenPatch() { screen().answerWithHiddenPatch(); }
    void answerWithResetPatch() { screen().answerWithResetPatch(); }
    int submitAnswer (bool right) { return screen().submitAnswer (right); }

    ShellFixture shell;
    LessonPackFixture pack;
    juce::File userFile;
};

/*  A returning user from a fixture user file on the home screen of the real
    shell (JACK dummy server, virtual display), with a Resources folder of its
    own in the temporary home: its "Audio" holds copies of the shipped sounds,
    its "Challenges" whatever the test writes there (where LessonShell lays
    its pack into the program's own Resources).
*/
class LessonsShell
{
public:
    LessonsShell();
    ~LessonsShell();

    /** Copies tests/fixtures/lessons/<userFixture> into the home (changed by `editUser` when given),
        starts the shell and waits for home. */
    bool start (const juce::String& userFixture = "sidebar-user.syn", const juce::String& outputName = {},
                const std::function<void (juce::XmlElement&)>& editUser = {});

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

    ShellFixture shell;
    juce::File userFile;
    juce::File resources;

private:
    juce::Component* rowComponent (OVTreeViewItem* item);
};
