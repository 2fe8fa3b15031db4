/*
 * Runs the shipped program as a child process and drives it through xdotool. The constructor
 * builds an environment with its own HOME and no XDG variables. It then spawns the binary, inside
 * a private mount namespace when unshare works, with both output streams going to program.log.
 * Every later call checks pid and reaped first. Window queries search by pid and exact title, and
 * each waiting helper polls them against a deadline, stopping once the process ends.
 */
#include "support/RealProgram.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// The wait in milliseconds before waitUntilNoOtherInstanceRuns concludes that another instance
// keeps the lock.
constexpr int kOtherInstanceWaitMs = 10000;
// After 20 outputs that are not all ids, the search gives an empty list, as if no window matched.
constexpr int kWindowSearchAttempts = 20;

/** The ids of the visible windows that xdotool's search finds with `criteria`. xdotool drops a
    whole search when any window of the display goes while it looks (a screen being replaced, a
    video starting): it prints an X error and no id at all, which says nothing about the windows
    sought, so such a search is made again. */
juce::StringArray searchVisibleWindows (const juce::StringArray& criteria)
{
    juce::StringArray command { "xdotool", "search", "--all", "--onlyvisible" };
    command.addArray (criteria);

    for (int attempt = 0; attempt < kWindowSearchAttempts; ++attempt)
    {
        juce::ChildProcess search;
        // When xdotool cannot start, the search returns an empty list at once, with no retries.
        if (! search.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return {};

        auto lines = juce::StringArray::fromLines (search.readAllProcessOutput().trim());
        lines.removeEmptyStrings();

        const auto isWindowId = [] (const juce::String& line) { return line.containsOnly ("0123456789"); };
        // An empty output passes, because all_of holds on an empty list, so "no such window"
        // returns at once; an X error line among the ids causes another try.
        if (std::all_of (lines.begin(), lines.end(), isWindowId))
            return lines;
    }

    return {};
}
} // namespace

bool canIsolateInstanceLock()
{
    // Computed once per process. It mounts a tmpfs over /var/tmp in a throwaway namespace and is
    // true only when unshare exists and that mount exits with 0 within 5 seconds.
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

bool waitUntilNoOtherInstanceRuns()
{
    // The lock the framework takes for a program that allows one instance.
    juce::InterProcessLock probe ("juceAppLock_Vornix");
    // The lock is left again at once when it was free, so the program under test can take it.
    const bool free = probe.enter (kOtherInstanceWaitMs);

    if (free)
        probe.exit();

    return free;
}

RealProgram::RealProgram (const juce::File& homeFolder, const juce::StringPairArray& environment) : home (homeFolder)
{
    std::vector<std::string> variables;

    // Copies the runner's environment except HOME, every XDG_ variable and each name `environment`
    // sets. For example, with {LANG=de_DE.UTF-8} given, the runner's LANG line is dropped and the
    // new one is appended after HOME.
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text (*variable);

        const auto name = text.substr (0, text.find ('='));
        if (text.rfind ("HOME=", 0) != 0 && text.rfind ("XDG_", 0) != 0 && ! environment.containsKey (name))
            variables.push_back (text);
    }

    variables.push_back ("HOME=" + home.getFullPathName().toStdString());
    for (const auto& name : environment.getAllKeys())
        variables.push_back ((name + "=" + environment[name]).toStdString());

    // envp and argv point into `variables` and `arguments`, which stay in scope and unchanged
    // until posix_spawn has run.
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
    // In the child, descriptor 1 opens the log, truncated on each run, and descriptor 2 is made a
    // copy of it, so both streams go to one file.
    posix_spawn_file_actions_addopen (&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    // A failed spawn leaves pid at -1, so isRunning, interrupt, waitForExit and the destructor all
    // do nothing.
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy (&actions);
}

RealProgram::~RealProgram()
{
    // A child still unreaped is killed and waited for, so no program outlives its test.
    if (pid > 0 && ! reaped)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
    }
}

bool RealProgram::isRunning() const
{
    // With WNOHANG, waitpid returns 0 only while the child has not ended.
    return pid > 0 && ! reaped && ::waitpid (pid, nullptr, WNOHANG) == 0;
}

bool RealProgram::hasVisibleWindow() const
{
    return ! getVisibleWindows().isEmpty();
}

bool RealProgram::waitForWindow (int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // Also stops once the program ends, so a crash does not cost the whole timeout.
    while (isRunning() && juce::Time::getMillisecondCounter() < deadline)
    {
        if (hasVisibleWindow())
            return true;
        juce::Thread::sleep (50);
    }
    return false;
}

bool RealProgram::hasVisibleWindowNamed (const juce::String& title) const
{
    return ! getVisibleWindows (title).isEmpty();
}

juce::StringArray RealProgram::getVisibleWindows (const juce::String& title) const
{
    juce::StringArray criteria { "--pid", juce::String (pid) };
    if (title.isNotEmpty())
        criteria.addArray ({ "--name", "^" + title + "$" });

    return searchVisibleWindows (criteria);
}

juce::String RealProgram::waitForWindowTitled (const juce::String& title, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (isRunning() && juce::Time::getMillisecondCounter() < deadline)
    {
        if (title.isNotEmpty())
        {
            if (const auto windows = getVisibleWindows (title); !windows.isEmpty())
                return windows[0];
        }
        else
        {
            // Untitled: a window of the program whose title is empty.
            for (const auto& window : getVisibleWindows())
            {
                juce::ChildProcess name;
                // A window gone since the search has no name either, but xdotool fails on it.
                if (name.start (juce::StringArray{"xdotool", "getwindowname", window}, juce::ChildProcess::wantStdOut) &&
                    name.readAllProcessOutput().trim().isEmpty() && name.waitForProcessToFinish (5000) &&
                    name.getExitCode() == 0)
                    return window;
            }
        }
        juce::Thread::sleep (50);
    }
    return {};
}

void RealProgram::interrupt()
{
    if (pid > 0 && ! reaped)
        ::kill (pid, SIGINT);
}

int RealProgram::waitForExit (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // Polls every 20 ms. Once the child is reaped, later calls return -1 at once.
    while (pid > 0 && ! reaped && juce::Time::getMillisecondCounter() < deadline)
    {
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            reaped = true;
            // A program ended by a signal also gives -1.
            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }
        juce::Thread::sleep (20);
    }

    return -1;
}

juce::Rectangle<int> getWindowArea (const juce::String& window)
{
    juce::ChildProcess xdotool;
    juce::StringPairArray values;

    // --shell prints KEY=value lines, each split at its first "=". When xdotool cannot start, all
    // four keys are missing and read as 0, so the rectangle is empty.
    if (xdotool.start (juce::StringArray { "xdotool", "getwindowgeometry", "--shell", window }, juce::ChildProcess::wantStdOut))
        for (const auto& line : juce::StringArray::fromLines (xdotool.readAllProcessOutput()))
            values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
             values["HEIGHT"].getIntValue() };
}

bool clickInWindow (const juce::String& window, juce::Point<int> point)
{
    // With --window, the point is taken relative to that window before button 1 is clicked.
    return typeOnDisplay ({ "mousemove", "--window", window, juce::String (point.x), juce::String (point.y), "click", "1" });
}

bool clickInWindowUntil (const juce::String& window, juce::Point<int> point, const std::function<bool()>& happened,
                         int waitMs)
{
    // Checked first, so no click is made when the state already holds.
    if (happened())
        return true;

    // What was seen is the answer: asking again could meet a passing state, or a search cut short.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // A click that cannot be made ends the tries; the state as seen now is the answer.
        if (! clickInWindow (window, point))
            return happened();
        if (pumpMessagesUntil (happened, waitMs))
            return true;
    }

    return false;
}

bool pressKeysOnDisplay (const juce::StringArray& keys, int delayMs)
{
    // The --delay value is the pause in milliseconds between keys.
    juce::StringArray arguments { "key", "--delay", juce::String (delayMs) };
    arguments.addArray (keys);
    return typeOnDisplay (arguments);
}
