#include "support/HostileFiles.h"
#include "support/RealProgram.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

/*  The real program, started with hostile files in its home folder: it must
    start and show a window, never hang or crash on what it reads first. These
    run with the JACK tests, one at a time. The program allows one instance per
    machine; each run gets a private lock folder where the system allows that, and
    otherwise waits for any other instance to end.
*/
namespace
{
constexpr int kWindowTimeoutMs = 20000;

/** Starts the program once per home, one after the other (the program allows one
    instance on the machine), and checks that each shows a window and keeps running.
    False when another instance kept the machine's one place. */
bool startEachExpectingAWindow (const std::vector<std::pair<juce::String, juce::File>>& homes)
{
    for (const auto& [what, home] : homes)
    {
        if (! canIsolateInstanceLock() && ! waitUntilNoOtherInstanceRuns())
            return false;

        RealProgram program (home);
        bool shown = false;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) kWindowTimeoutMs;

        while (! shown && program.isRunning() && juce::Time::getMillisecondCounter() < deadline)
        {
            shown = program.hasVisibleWindow();
            juce::Thread::sleep (50);
        }

        EXPECT_TRUE (shown) << what << ": " << program.getLog().loadFileAsString();
        EXPECT_TRUE (program.isRunning()) << what;
    }

    return true;
}

juce::File settingsFileIn (const juce::File& home)
{
    return home.getChildFile (".config/Vornix/UsersMaster.xml");
}
} // namespace

TEST (HostileStartOnJack, EachHostileSettingsFileIsKeptAsideAndTheWindowShows)
{
    ScopedTemporaryHome base;
    std::vector<std::pair<juce::String, juce::File>> homes;

    auto kinds = getHostileFileKinds();
    kinds.add ("another root");

    for (const auto& what : kinds)
    {
        const auto home = base.getFolder().getChildFile (what.replaceCharacter (' ', '-'));
        const auto settings = settingsFileIn (home);

        if (what == "another root")
            ASSERT_TRUE (settings.create().wasOk() && settings.replaceWithText ("<props username=\"Ann\"><master/></props>"));
        else
            ASSERT_TRUE (makeHostileFile (what, settings)) << what;

        homes.emplace_back (what, home);
    }

    if (! startEachExpectingAWindow (homes))
        GTEST_SKIP() << "another Vornix kept running on this machine";

    for (const auto& [what, home] : homes)
    {
        EXPECT_TRUE (settingsFileIn (home).getSiblingFile ("UsersMaster.xml.unreadable").exists()) << what;
        EXPECT_TRUE (settingsFileIn (home).existsAsFile()) << what;
    }
}

TEST (HostileStartOnJack, AHostileLastUserFileStartsWithTheCorruptUserQuestion)
{
    ScopedTemporaryHome base;
    std::vector<std::pair<juce::String, juce::File>> homes;

    for (const auto& what : { "processing instruction then text", "deep nesting", "too many attributes",
                              "cut inside the root tag", "FIFO", "UTF-16 without declaration" })
    {
        const auto home = base.getFolder().getChildFile (juce::String (what).replaceCharacter (' ', '-'));
        const auto userFile = home.getChildFile ("Documents/Vornix/Ann.syn");
        ASSERT_TRUE (makeHostileFile (what, userFile)) << what;

        const auto settings = settingsFileIn (home);
        ASSERT_TRUE (settings.create().wasOk());
        juce::XmlElement users ("users");
        users.setAttribute ("lastUser", userFile.getFullPathName());
        ASSERT_TRUE (users.writeTo (settings));

        homes.emplace_back (what, home);
    }

    if (! startEachExpectingAWindow (homes))
        GTEST_SKIP() << "another Vornix kept running on this machine";

    for (const auto& [what, home] : homes)
    {
        const auto log = home.getChildFile ("program.log").loadFileAsString();
        EXPECT_TRUE (log.contains ("Could not load the user file: " + home.getChildFile ("Documents/Vornix/Ann.syn").getFullPathName()))
            << what << ": " << log;
    }
}
