#pragma once

#include "media/DemonstrationPlayer.h"

/*  Stands in for the demonstration player in a build without video playback:
    it shows "Video is missing" where the video would play (and in the status
    line when a video is loaded) and otherwise accepts every call quietly, so
    the lesson and task screens run unchanged.
*/
class MissingVideoPlayer : public DemonstrationPlayer
{
public:
    /** `shell` shows the player's status; null for none. */
    explicit MissingVideoPlayer (ScreenHost* shell = nullptr);

    void loadVideoIfExists (const juce::String& path, bool autoStart) override;
    void pauseVideo() override {}
    void hidePanel() override;
    void allowVideoWindow() override {}
    void restartWatcher() override {}
    void routeAudioToSynthDevice() override {}
    void addPlayShortcut() override {}
    void clearPlayShortcuts() override {}

    /** The path last given to loadVideoIfExists (empty when the file did not exist). */
    juce::String getLoadedPath() const { return loadedPath; }

    void paint (juce::Graphics& g) override;

private:
    ScreenHost* shell;
    juce::String loadedPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MissingVideoPlayer)
};
