#include "FuzzSupport.h"

#include <unistd.h>

void installSilentLogger()
{
    static SilentLogger logger;
    juce::Logger::setCurrentLogger (&logger);
}

const juce::File& getScratchFolder()
{
    static const juce::File folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("vornix-fuzz-" + juce::String ((int) ::getpid()));
        f.createDirectory();
        return f;
    }();

    return folder;
}

void writeInput (const juce::File& file, const uint8_t* data, size_t size)
{
    // replaceWithData would delete the file for an empty input.
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    out.write (data, size);
}
