#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <sys/types.h>

/*  The real program run as a process of its own, for tests that must see what
    the shipped binary does: HOME points at a test's folder, extra environment
    variables (a locale, say) can be given, output goes to "program.log" in that
    home, and the process is killed when the object goes. The program allows one
    instance per machine; where the system allows it, each run gets a private
    /var/tmp so the framework's lock there is not shared with another Vornix.
*/
class RealProgram
{
public:
    explicit RealProgram (const juce::File& homeFolder, const juce::StringPairArray& environment = {});
    ~RealProgram();

    bool isRunning() const;
    bool hasVisibleWindow() const;

    /** Polls until the program shows a window; false when it ended or `timeoutMs` passed. */
    bool waitForWindow (int timeoutMs) const;

    /** Whether a visible window of the program has exactly this title. */
    bool hasVisibleWindowNamed (const juce::String& title) const;

    /** The ids of the program's visible windows, those titled exactly `title` when one is given. */
    juce::StringArray getVisibleWindows (const juce::String& title = {}) const;

    /** Polls for a visible window of the program titled exactly `title` (empty for an untitled
        one); its id, or an empty string when the program ended or `timeoutMs` passed. */
    juce::String waitForWindowTitled (const juce::String& title, int timeoutMs) const;

    /** Sends Ctrl+C's signal, which the framework turns into a normal quit. */
    void interrupt();
    /** Waits for the program to end; its exit code, or -1 when it did not end normally in time. */
    int waitForExit (int timeoutMs);

    juce::File getLog() const { return home.getChildFile ("program.log"); }

    pid_t pid = -1;

private:
    juce::File home;
    bool reaped = false;
};

/** Whether a program can be given a private /var/tmp (needs the right to mount). */
bool canIsolateInstanceLock();

/** Waits until no program of ours runs on the machine (another developer's or test's
    instance would make ours hand over to it and quit); false when one keeps running. */
bool waitUntilNoOtherInstanceRuns();

/*  A person's hands on the program's windows: window ids are the X ids RealProgram finds,
    points are window coordinates (no window manager runs under Xvfb). */

/** Where an X window lies on the display; empty when xdotool cannot tell. */
juce::Rectangle<int> getWindowArea (const juce::String& window);

/** A real click of the first mouse button at a point of an X window. */
bool clickInWindow (const juce::String& window, juce::Point<int> point);

/** Clicks until `happened` holds, at most three times, waiting up to `waitMs` after each: on a
    loaded machine a click that comes while a window settles can go unseen, and a person would
    click again. Stops at a click that cannot be made. */
bool clickInWindowUntil (const juce::String& window, juce::Point<int> point, const std::function<bool()>& happened,
                         int waitMs);

/** Real key presses (xdotool's key names), `delayMs` apart, to whichever window has the keyboard. */
bool pressKeysOnDisplay (const juce::StringArray& keys, int delayMs);
