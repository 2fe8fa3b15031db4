#include "support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const kHomeVariables[] = { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" };

bool setImmutable (const juce::File& folder, bool immutable)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;

    int flags = 0;
    bool changed = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (changed)
    {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        changed = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
    }

    ::close (fd);
    return changed;
}
}

ScopedReadOnlyFolder::ScopedReadOnlyFolder (const juce::File& folderToProtect)
    : folder (folderToProtect)
{
    struct stat status {};

    if (::geteuid() == 0)
        immutable = setImmutable (folder, true);
    else if (::stat (folder.getFullPathName().toRawUTF8(), &status) == 0)
    {
        originalMode = status.st_mode & 07777;
        protectedByMode = ::chmod (folder.getFullPathName().toRawUTF8(), originalMode & ~0222u) == 0;
    }

    // Whatever was asked for, only a write that now fails makes the folder read-only.
    const auto probe = folder.getChildFile (".read-only-probe");
    readOnly = (immutable || protectedByMode) && ! probe.create().wasOk();
    probe.deleteFile();
}

ScopedReadOnlyFolder::~ScopedReadOnlyFolder()
{
    if (immutable)
        setImmutable (folder, false);
    else if (protectedByMode)
        ::chmod (folder.getFullPathName().toRawUTF8(), originalMode);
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
