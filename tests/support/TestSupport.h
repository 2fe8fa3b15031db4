#pragma once

#include <functional>
#include <map>
#include <juce_gui_basics/juce_gui_basics.h>

/*  Points HOME and the XDG folders at a fresh temporary folder for the lifetime
    of the object, so no test ever reads or writes the real home folder.
*/
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome();
    ~ScopedTemporaryHome();

    const juce::File& getFolder() const { return home; }

private:
    juce::File home;
    std::map<std::string, std::string> savedVariables;
};

/*  Makes nothing writable under a folder's path for the lifetime of the object: a plain file
    stands in the folder's place, so every write there fails with "not a directory", whoever runs
    the test. Permissions do not bind the superuser, and the superuser of a container may not set
    the immutable flag, but no one can write below a plain file. The folder itself is moved aside,
    beside itself, and put back whole at the end; meanwhile what it holds cannot be read at its
    path either. A run killed in between leaves a plain file and a folder that anyone may delete.
    isUnwritable() says whether a write under the folder's path now fails.

    Only a folder below the test's own home is touched: HOME must lie in the temporary folder (as
    ScopedTemporaryHome and scripts/test make it) and the folder below HOME, links resolved. Any
    other folder is left alone and fails the test, as does a folder that cannot be put back.
*/
class ScopedUnwritableFolder
{
public:
    explicit ScopedUnwritableFolder (const juce::File& folder);
    ~ScopedUnwritableFolder();

    bool isUnwritable() const { return unwritable; }

private:
    juce::File folder;
    /** Where the folder waits to be put back; a null File when nothing was moved. */
    juce::File setAside;
    bool placed = false;
    bool unwritable = false;
};

/** Runs the message loop until `condition` holds or `timeoutMs` passes; returns the condition. */
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop for `milliseconds`. */
void pumpMessagesFor (int milliseconds);

/** Runs the message loop until every message posted before the call has been delivered
    (asynchronous updates and notifications included); false when that takes over `timeoutMs`. */
bool deliverMessagesPostedSoFar (int timeoutMs = 5000);

/** Writes a snapshot of `component` as <name>.png into the screenshots folder beside the
    test runner, for a person to look at; returns the file, or a null File when writing failed. */
juce::File saveScreenshot (juce::Component& component, const juce::String& name);

/** The same for a picture already taken (for example of the whole display). */
juce::File saveScreenshot (const juce::Image& image, const juce::String& name);

/** The whole X display as the X server shows it, native child windows included, which a
    component snapshot cannot see; an invalid image when it fails. Read straight from the
    server, so that tests polling for a video picture load the machine as little as they can. */
juce::Image captureDisplay();

/** The title the X server holds for `window`'s native window (its WM_NAME), which the desktop's
    title bar shows; empty when the window is not on the display. */
juce::String readDisplayedTitle (juce::Component& window);

/** A folder of test fixtures under tests/fixtures. */
juce::File getFixturesFolder();

/** Turns the X server's key repeat on with this delay and rate; false without a display. */
bool turnDisplayKeyRepeatOn (int delayMs, int ratePerSecond);

/** Runs xdotool with these arguments on the test's X display, as a person at the mouse and
    keyboard would act; true when it ran and succeeded. */
bool typeOnDisplay (const juce::StringArray& xdotoolArguments);
