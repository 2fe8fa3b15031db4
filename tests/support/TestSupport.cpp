#include "support/TestSupport.h"

#include "platform/TreeRemoval.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <gtest/gtest.h>

namespace
{
// Listed once, so the constructor saves and the destructor restores the same names.
const char* const kHomeVariables[] = { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" };

/** The file's path with every link, "." and ".." resolved as far as the path exists; a null File
    when the path cannot be read. */
juce::File resolvePath (const juce::File& file)
{
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and normalises the rest; the
    // error_code overload reports failure without throwing.
    const auto path = std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), error);
    return error ? juce::File() : juce::File (juce::String::fromUTF8 (path.c_str()));
}

/** Why a test may not move `folder`, or empty when the folder lies below the test's own home: a
    HOME in the temporary folder, which scripts/test and ScopedTemporaryHome make fresh for tests.
    A test that forgot its home would otherwise move the developer's own folders. */
juce::String whyNotInTheTestsHome (const juce::File& folder)
{
    const char* const homeVariable = std::getenv ("HOME");
    const auto homePath = juce::String::fromUTF8 (homeVariable != nullptr ? homeVariable : "");

    // An unset HOME reads as empty, which is not absolute, so it is refused here.
    if (! juce::File::isAbsolutePath (homePath))
        return "HOME is not an absolute path (\"" + homePath + "\")";

    const auto home = resolvePath (juce::File (homePath));
    const auto temporary = resolvePath (juce::File::getSpecialLocation (juce::File::tempDirectory));

    // Both paths are resolved, so a temporary folder reached through a link still matches.
    if (home == juce::File() || temporary == juce::File() || ! home.isAChildOf (temporary))
        return "HOME " + homePath + " is not a test's home in the temporary folder "
               + juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();

    const auto resolved = resolvePath (folder);

    // Comparing resolved paths means a link below HOME that leads outside it is refused.
    if (resolved == juce::File() || ! resolved.isAChildOf (home))
        return "it does not lie below HOME " + homePath
               + (resolved != folder ? " (it is " + resolved.getFullPathName() + ")" : juce::String());

    return {};
}
}

ScopedUnwritableFolder::ScopedUnwritableFolder (const juce::File& folderToBlock)
    : folder (folderToBlock)
{
    // On refusal nothing is moved, placed stays false and the destructor has nothing to undo.
    if (const auto refusal = whyNotInTheTestsHome (folder); refusal.isNotEmpty())
    {
        ADD_FAILURE() << "Refused to make " << folder.getFullPathName() << " unwritable: " << refusal;
        return;
    }

    // A rename, not a copy: the folder keeps everything it holds, as it is.
    if (folder.exists())
    {
        // A leftover "name.set-aside" from a killed run gets a new sibling name, so it is not
        // overwritten.
        const auto aside = folder.getSiblingFile (folder.getFileName() + ".set-aside").getNonexistentSibling (false);

        // A path that is not a folder, or a folder that cannot be moved, is left as it is, with
        // placed and unwritable false.
        if (! folder.isDirectory() || ! folder.moveFileTo (aside))
            return;

        setAside = aside;
    }

    placed = folder.replaceWithText ("Stands in for a folder that a test makes unwritable.");

    // Whatever was done, only a write that now fails makes the folder unwritable.
    unwritable = placed && ! folder.getChildFile (".write-probe").create().wasOk();
}

ScopedUnwritableFolder::~ScopedUnwritableFolder()
{
    const bool standInGone = ! placed || folder.deleteFile();
    const bool folderBack = setAside == juce::File() || (standInGone && setAside.moveFileTo (folder));

    if (! standInGone || ! folderBack)
        ADD_FAILURE() << "Could not put back " << folder.getFullPathName()
                      << (setAside != juce::File() ? "; what it held stands at " + setAside.getFullPathName()
                                                   : juce::String());
}

ScopedTemporaryHome::ScopedTemporaryHome()
    : home (juce::File::createTempFile ("vornix-home"))
{
    // createTempFile gives a fresh name in the temporary folder, and the folder is created under
    // that name.
    home.createDirectory();

    // Only variables that were set are saved; the destructor unsets the others again.
    for (const char* name : kHomeVariables)
        if (const char* value = std::getenv (name))
            savedVariables[name] = value;

    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DATA_HOME");
    unsetenv ("XDG_CACHE_HOME");
}

ScopedTemporaryHome::~ScopedTemporaryHome()
{
    for (const char* name : kHomeVariables)
    {
        const auto saved = savedVariables.find (name);

        if (saved != savedVariables.end())
            setenv (name, saved->second.c_str(), 1);
        else
            unsetenv (name);
    }

    // Whatever a test left there, names that are no UTF-8 too.
    deleteTree (home);
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        // At the deadline the condition is checked once more, so a state reached during the last
        // dispatch still counts.
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();

        // The loop runs 5 ms at a time, so the condition is checked again after each short
        // dispatch.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

bool deliverMessagesPostedSoFar (int timeoutMs)
{
    // The flag is shared, so the posted callback can still set it safely after this function has
    // given up on the timeout.
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
    return pumpMessagesUntil ([delivered] { return delivered->load(); }, timeoutMs);
}

void pumpMessagesFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::File saveScreenshot (juce::Component& component, const juce::String& name)
{
    return saveScreenshot (component.createComponentSnapshot (component.getLocalBounds()), name);
}

juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile ("screenshots");
    const auto file = folder.getChildFile (name + ".png");

    // An existing file is deleted first, because a FileOutputStream opened on an existing file
    // writes at its end.
    if (! image.isValid() || ! folder.createDirectory() || (file.exists() && ! file.deleteFile()))
        return {};

    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        return {};

    return file;
}

juce::File getFixturesFolder()
{
    return juce::File (VORNIX_TEST_FIXTURES_FOLDER);
}

bool typeOnDisplay (const juce::StringArray& xdotoolArguments)
{
    juce::ChildProcess xdotool;
    juce::StringArray command ("xdotool");
    command.addArray (xdotoolArguments);
    // With flags 0, no output is read. Failing to start, running past 5 seconds or exiting
    // non-zero all give false.
    return xdotool.start (command, 0) && xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
}
