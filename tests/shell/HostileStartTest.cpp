#include "support/HostileFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

/*  The real program, started with hostile files in its home folder: it must
    start and show a window, never hang or crash on what it reads first. These
    run with the JACK tests, one at a time. The program allows one instance per
    machine; each run gets a private lock folder where the system allows that, and
    otherwise waits for any other instance to end.
*/
namespace
{
constexpr int kWindowTimeoutMs = 20000;
constexpr int kOtherInstanceWaitMs = 10000;

/** Whether a program can be given a private /var/tmp (needs the right to mount). */
bool canIsolateInstanceLock()
{
    static const bool possible = []
    {
        juce::ChildProcess probe;
        return juce::File ("/usr/bin/unshare").existsAsFile()
            && probe.start (juce::StringArray { "/usr/bin/unshare", "-m", "--propagation", "private", "sh", "-c",
                                                "mount -t tmpfs tmpfs /var/tmp" })
            && probe.waitForProcessToFinish (5000) && probe.getExitCode() == 0;
    }();

    return possible;
}

/** The program run as a process of its own with HOME pointed at `home`; killed when destroyed. */
class RealProgram
{
public:
    explicit RealProgram (const juce::File& homeFolder) : home (homeFolder)
    {
        std::vector<std::string> variables;

        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            const std::string text (*variable);

            if (text.rfind ("HOME=", 0) != 0 && text.rfind ("XDG_", 0) != 0)
                variables.push_back (text);
        }

        variables.push_back ("HOME=" + home.getFullPathName().toStdString());

        std::vector<char*> envp;
        for (auto& text : variables)
            envp.push_back (text.data());
        envp.push_back (nullptr);

        // Where the system allows it, the program gets a /var/tmp of its own, so the
        // framework's one-instance lock there is not shared with any other Vornix.
        std::vector<std::string> arguments;

        if (canIsolateInstanceLock())
            arguments = { "/usr/bin/unshare", "-m", "--propagation", "private", "sh", "-c",
                          "mount -t tmpfs tmpfs /var/tmp && exec \"$0\"" };

        arguments.push_back (VORNIX_PROGRAM_PATH);
        const std::string logPath = getLog().getFullPathName().toStdString();

        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back (argument.data());
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);

        if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;

        posix_spawn_file_actions_destroy (&actions);
    }

    ~RealProgram()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool isRunning() const
    {
        return pid > 0 && ::waitpid (pid, nullptr, WNOHANG) == 0;
    }

    bool hasVisibleWindow() const
    {
        juce::ChildProcess search;
        return search.start ("xdotool search --onlyvisible --pid " + juce::String (pid))
            && search.readAllProcessOutput().trim().isNotEmpty();
    }

    juce::File getLog() const { return home.getChildFile ("program.log"); }

    pid_t pid = -1;

private:
    juce::File home;
};

/** Waits until no program of ours runs on the machine (another developer's or test's
    instance would make ours hand over to it and quit); false when one keeps running. */
bool waitUntilNoOtherInstanceRuns()
{
    // The lock the framework takes for a program that allows one instance.
    juce::InterProcessLock probe ("juceAppLock_Vornix");
    const bool free = probe.enter (kOtherInstanceWaitMs);

    if (free)
        probe.exit();

    return free;
}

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

    for (const auto& what : { "processing instruction then text", "deep nesting", "cut inside the root tag", "FIFO",
                              "UTF-16 without declaration" })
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
