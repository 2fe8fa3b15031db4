/*
 * Implements the placeholder player. It records a given path only when that path is absolute and
 * names an existing file, then reports the missing video in the shell's status line. It paints the
 * same notice, centred over black.
 */
#include "media/MissingVideoPlayer.h"

#include "media/ScreenHost.h"

namespace
{
const juce::Colour kMessageColour = juce::Colour::fromRGB (216, 216, 216);
constexpr float kMessageFontHeight = 20.0f;
} // namespace

MissingVideoPlayer::MissingVideoPlayer (ScreenHost* shellToUse) : shell (shellToUse)
{
    setName ("MyVideoComponent");
    setInterceptsMouseClicks (false, false);
}

void MissingVideoPlayer::loadVideoIfExists (const juce::String& path, bool /*autoStart*/)
{
    // A relative path counts as no file, so "Demo.mp4" leaves loadedPath empty and sets no status.
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    loadedPath = file.existsAsFile() ? file.getFullPathName() : juce::String();

    if (shell != nullptr && loadedPath.isNotEmpty())
        shell->setStatusText (TRANS ("Video is missing"), juce::dontSendNotification, false);
}

void MissingVideoPlayer::hidePanel()
{
    setVisible (false);
}

void MissingVideoPlayer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (kMessageColour);
    g.setFont (juce::Font ("Arial", kMessageFontHeight, juce::Font::plain));
    g.drawText (TRANS ("Video is missing"), getLocalBounds(), juce::Justification::centred);
}
