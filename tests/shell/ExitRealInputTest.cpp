#include "controls/MyAlertComponent.h"
#include "lessons/LessonTestSupport.h"
#include "online/AnalyticsTestSupport.h"
#include "shared/ServiceAddresses.h"
#include "support/DisplayCapture.h"
#include "support/RealProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <sched.h>
#include <thread>

/*  The shipped program, driven with real clicks under the display, JACK server and local web
    service that scripts/test starts: a returning student in the first lesson's challenge, after
    START, chooses File > Exit and answers YES; the program ends within a few seconds, and the
    usage event "shutdown" is sent (or kept for the next run) once. The program's usage events,
    sent to the local service, tell the test where the student has got to.
*/
namespace
{
constexpr int kWindowTimeoutMs = 20000;
constexpr int kEventTimeoutMs = 15000;
constexpr int kClickWaitMs = 4000;
/** A few seconds: about one goes to the last usage events. */
constexpr int kQuitTimeoutMs = 5000;

// Where things are in the main window, with the table of contents hidden (window coordinates;
// no window manager runs under Xvfb).
const juce::Point<int> kStartLessonButton { 330, 459 };
const juce::Point<int> kChallengeTab { 600, 85 };
const juce::Point<int> kStartButton { 605, 603 };
const juce::Point<int> kFileMenu { 20, 10 };
// In the File menu's window, and in the quit question's.
const juce::Point<int> kExitItem { 24, 47 };
const juce::Point<int> kYesButton { 265, 152 };

/** A returning student of the built-in course, every help video seen, with the first lesson next. */
juce::File writeReturningStudent (ShellFixture& files)
{
    const auto userFile = files.writeUserFile ("Ada");
    auto props = juce::parseXML (userFile);
    if (props == nullptr)
        return {};

    props->setAttribute ("autoLaunchHelpVids", "true");
    props->getChildByName ("master")->getChildByName ("section")->deleteAllChildElements();
    addBrimvaleLevels (*props);
    props->setAttribute ("currentLevel", "1. First Sounds");
    props->setAttribute ("currentLesson", "Meet the Oscillator");
    return props->writeTo (userFile) ? userFile : juce::File();
}

/** The names of the usage events the service has received, oldest first. */
juce::StringArray receivedEvents (const LocalWebService& service)
{
    juce::StringArray names;
    for (const auto& entry : getAllAnalyticsEntries (service))
        names.add (getEntryField (entry, "Name"));
    return names;
}

/** How many of `names` are `name`. */
int countOf (const juce::StringArray& names, const juce::String& name)
{
    return (int) std::count (names.begin(), names.end(), name);
}

/** How many events named `name` the program kept in its events file for the next run. */
int keptEvents (const juce::File& eventsFile, const juce::String& name)
{
    int count = 0;
    if (auto events = juce::parseXML (eventsFile))
        for (auto* event : events->getChildIterator())
            count += event->getStringAttribute ("name") == name ? 1 : 0;
    return count;
}

/** Whether the blue START button stands where the challenge view has it: the challenge is on screen. */
bool showsChallengeView (const juce::String& window)
{
    const auto area = getWindowArea (window);
    if (area.isEmpty())
        return false;

    const auto point = area.getPosition() + kStartButton;
    const auto picture = captureDisplayArea (juce::Rectangle<int> (3, 3).withCentre (point));
    if (! picture.isValid())
        return false;

    const auto colour = picture.getPixelAt (1, 1);
    return colour.getBlue() > 150 && colour.getRed() < 120 && colour.getGreen() > 120;
}

/*  A machine busy with other work, as the students' machines often are: every thread of the
    program and two threads that only spin share one processor, so the program gets about a third
    of it. The quit that follows the question then comes while the message thread is still busy
    with the work the answer started, where the fault showed nearly every time.
*/
class SharedProcessor
{
public:
    explicit SharedProcessor (pid_t program)
    {
        cpu_set_t allowed;
        CPU_ZERO (&allowed);
        if (sched_getaffinity (0, sizeof (allowed), &allowed) != 0)
            return;

        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET (cpu, &allowed))
            {
                processor = cpu;
                break;
            }

        if (processor < 0)
            return;

        for (auto& spinner : spinners)
            spinner = std::thread ([this] {
                pinThread (0);
                while (! stopping.load (std::memory_order_relaxed))
                {
                }
            });

        for (const auto& task : juce::File ("/proc/" + juce::String (program) + "/task")
                                    .findChildFiles (juce::File::findDirectories, false))
            pinThread ((pid_t) task.getFileName().getIntValue());
    }

    ~SharedProcessor()
    {
        stopping = true;
        for (auto& spinner : spinners)
            if (spinner.joinable())
                spinner.join();
    }

private:
    void pinThread (pid_t thread) const
    {
        cpu_set_t one;
        CPU_ZERO (&one);
        CPU_SET (processor, &one);
        sched_setaffinity (thread, sizeof (one), &one);
    }

    int processor = -1;
    std::atomic<bool> stopping { false };
    std::thread spinners[2];
};
} // namespace

TEST (ExitRealInput, ExitAndYesInARunningChallengeEndTheProgram)
{
    if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr || ! LocalWebService::isAvailable())
        GTEST_SKIP() << "needs the JACK server, display and web service that scripts/test starts";
    if (! canIsolateInstanceLock() && ! waitUntilNoOtherInstanceRuns())
        GTEST_SKIP() << "another Vornix kept running on this machine";

    ShellFixture files;
    LocalWebService service;
    const auto userFile = writeReturningStudent (files);
    ASSERT_TRUE (userFile.existsAsFile());
    if (testing::Test::HasFatalFailure())
        return;

    // Usage events allowed, and sent to the local service.
    files.writeSettings (userFile, true);
    auto settings = juce::parseXML (files.getSettingsFile());
    ASSERT_NE (settings, nullptr);
    settings->setAttribute ("analyticsOK", "true");
    settings->setAttribute (ServiceAddresses::kAnalyticsRootAttribute, service.getRoot());
    ASSERT_TRUE (settings->writeTo (files.getSettingsFile()));
    const auto eventsFile = files.getSettingsFile().getSiblingFile ("analytics_events.xml");

    RealProgram program (files.home.getFolder());
    const auto log = [&program] { return program.getLog().loadFileAsString(); };
    const auto received = [&service] (const char* name) {
        return [&service, name] { return receivedEvents (service).contains (name); };
    };

    const auto main = program.waitForWindowTitled ("Vornix", kWindowTimeoutMs);
    ASSERT_TRUE (main.isNotEmpty()) << log();
    ASSERT_TRUE (pumpMessagesUntil (received ("startup"), kEventTimeoutMs)) << log();

    // The lesson opens from the home screen and its demonstration plays.
    ASSERT_TRUE (clickInWindowUntil (main, kStartLessonButton, received ("startLesson"), kEventTimeoutMs)) << log();
    ASSERT_TRUE (pumpMessagesUntil (received ("videoPlay"), kEventTimeoutMs)) << log();

    // The challenge, then START: the first hidden patch is loaded and plays.
    ASSERT_TRUE (clickInWindowUntil (main, kChallengeTab, [&] { return showsChallengeView (main); }, kClickWaitMs));
    ASSERT_TRUE (clickInWindowUntil (main, kStartButton, received ("challengeStart"), kEventTimeoutMs)) << log();
    ASSERT_TRUE (pumpMessagesUntil (received ("patchStart"), kEventTimeoutMs)) << log();
    saveScreenshot (captureDisplay(), "exit_running_challenge");

    // File > Exit, as the student chooses it with the mouse.
    juce::String menu;
    const auto menuShown = [&] {
        for (const auto& window : program.getVisibleWindows())
            if (window != main)
                menu = window;
        return menu.isNotEmpty();
    };
    ASSERT_TRUE (clickInWindowUntil (main, kFileMenu, menuShown, kClickWaitMs)) << log();

    // The quit question, in the alert's window. A click that comes while the menu is still opening
    // goes unseen, as the framework's menus ignore it.
    juce::String question;
    const auto questionShown = [&] {
        for (const auto& window : program.getVisibleWindows())
            if (window != main && window != menu
                && getWindowArea (window).getWidth() == MyAlertComponent::kWidth)
                question = window;
        return question.isNotEmpty();
    };
    ASSERT_TRUE (clickInWindowUntil (menu, kExitItem, questionShown, kClickWaitMs)) << log();

    int exitCode = -1;
    {
        const SharedProcessor busyMachine (program.pid);
        const auto questionGone = [&] { return ! program.getVisibleWindows().contains (question); };
        ASSERT_TRUE (clickInWindowUntil (question, kYesButton, questionGone, kClickWaitMs));
        const auto asked = juce::Time::getMillisecondCounter();
        exitCode = program.waitForExit (kQuitTimeoutMs);
        std::printf ("the program ended %u ms after YES\n", juce::Time::getMillisecondCounter() - asked);
        if (exitCode != 0)
            saveScreenshot (captureDisplay(), "exit_running_challenge_after_yes");
    }

    EXPECT_EQ (exitCode, 0) << "the program did not end after YES\n" << log();

    // "shutdown" was logged once: it went to the service, or waits in the events file for the next
    // run (an upload the end of the program cuts short may do both).
    const auto sent = countOf (receivedEvents (service), "shutdown");
    const auto kept = keptEvents (eventsFile, "shutdown");
    EXPECT_TRUE (sent <= 1 && kept <= 1 && sent + kept >= 1)
        << "sent: " << receivedEvents (service).joinIntoString (" ") << "\nkept: " << eventsFile.loadFileAsString();
}
