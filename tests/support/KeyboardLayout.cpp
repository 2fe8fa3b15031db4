/*
 * Runs setxkbmap as a child process to read and change the X keyboard layout, and puts back the
 * layout found at construction when the object is destroyed.
 */
#include "support/KeyboardLayout.h"

namespace
{
constexpr int kSetxkbmapTimeoutMs = 10000;

bool runSetxkbmap (const juce::StringArray& arguments, juce::String* output = nullptr)
{
    juce::ChildProcess setxkbmap;
    juce::StringArray command ("setxkbmap");
    command.addArray (arguments);

    if (!setxkbmap.start (command))
        return false;

    const auto text = setxkbmap.readAllProcessOutput();
    if (output != nullptr)
        *output = text;

    // All output is read before waiting; success needs the process to end within 10 s with exit
    // code 0.
    return setxkbmap.waitForProcessToFinish (kSetxkbmapTimeoutMs) && setxkbmap.getExitCode() == 0;
}
} // namespace

ScopedKeyboardLayout::ScopedKeyboardLayout (const juce::String& layout) : previousLayout (getCurrentLayout())
{
    // An empty previous layout means no display: nothing is changed, and the destructor does
    // nothing.
    set = previousLayout.isNotEmpty() && runSetxkbmap ({layout}) && getCurrentLayout() == layout;
}

ScopedKeyboardLayout::~ScopedKeyboardLayout()
{
    if (previousLayout.isNotEmpty())
        runSetxkbmap ({previousLayout});
}

juce::String ScopedKeyboardLayout::getCurrentLayout()
{
    juce::String query;
    if (!runSetxkbmap ({"-query"}, &query))
        return {};

    // "layout:     es" gives "es".
    for (const auto& line : juce::StringArray::fromLines (query))
        if (line.startsWith ("layout:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim();

    return {};
}
