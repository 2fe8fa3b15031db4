#include "support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <memory>

namespace
{
const char* const kHomeVariables[] = { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" };
}

ScopedUnwritableFolder::ScopedUnwritableFolder (const juce::File& folderToBlock)
    : folder (folderToBlock),
      setAside (folderToBlock.getSiblingFile (folderToBlock.getFileName() + ".set-aside").getNonexistentSibling (false))
{
    // A rename, not a copy: the folder keeps everything it holds, as it is.
    if (folder.exists() && ! (folder.isDirectory() && folder.moveFileTo (setAside)))
        return;

    placed = folder.replaceWithText ("Stands in for a folder that a test makes unwritable.");

    // Whatever was done, only a write that now fails makes the folder unwritable.
    unwritable = placed && ! folder.getChildFile (".write-probe").create().wasOk();
}

ScopedUnwritableFolder::~ScopedUnwritableFolder()
{
    if (placed)
        folder.deleteFile();

    if (setAside.isDirectory())
        setAside.moveFileTo (folder);
}

ScopedTemporaryHome::ScopedTemporaryHome()
    : home (juce::File::createTempFile ("vornix-home"))
{
    home.createDirectory();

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

    home.deleteRecursively();
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

bool deliverMessagesPostedSoFar (int timeoutMs)
{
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
    return xdotool.start (command, 0) && xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
}
