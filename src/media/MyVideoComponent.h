#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/PlayButton.h"
#include "media/DemonstrationPlayer.h"
#include "media/VLCComponent.h"
#include "media/VideoSpeedBox.h"
#include "media/VideoWatcher.h"

class ScreenHost;

/*  The demonstration player's watcher ("Video End Check Thread"): wakes the player every
    500 ms and reports the end once at most a second is left or the video library ended
    the file.
*/
class EndCheck : public VideoWatcher
{
public:
    EndCheck (VLCComponent& surface, juce::AsyncUpdater& player);
};

/*  The panel that plays a lesson's demonstration video on the lesson and task
    screens: the video surface and under it play/stop, "<<" (start over), a time
    slider and a speed box. Its watcher keeps the slider, the play button and the
    shell's status line in step with the player and reports the end. Logs the
    usage events of the video. Message thread only, apart from EndCheck.
*/
class MyVideoComponent : public DemonstrationPlayer,
                         public juce::Button::Listener,
                         public juce::ComboBox::Listener,
                         public juce::Slider::Listener,
                         public juce::AsyncUpdater
{
public:
    static constexpr int kVideoWidth = 644;
    static constexpr int kVideoHeight = 454;

    MyVideoComponent (ScreenHost* shell, int vidY);
    ~MyVideoComponent() override;

    /** Opens the file when it exists (nothing happens otherwise); with `autoStart` it plays
        about 300 ms later. */
    void loadVideoIfExists (const juce::String& path, bool autoStart) override;
    void pauseVideo() override;
    /** Hides the panel and keeps its picture away; right after an automatic start the hide
        waits for the next wake-up, so the pending start happens first. */
    void hidePanel() override;
    void allowVideoWindow() override { setVideoWindowAllowed (true); }
    /** The next wake-up starts playback. */
    void restartWatcher() override;
    void routeAudioToSynthDevice() override;
    void setVisible (bool shouldBeVisible) override;
    void addPlayShortcut() override;
    void clearPlayShortcuts() override;
    /** While false the picture stays hidden (the lesson screen shows its challenge). */
    void setVideoWindowAllowed (bool allowed);

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void handleAsyncUpdate() override;

    // The parts, for the screens' layout and for tests.
    VLCComponent& getSurface()           { return videoSurface; }
    PlayButton& getPlayButton()          { return playButton; }
    juce::TextButton& getStartOverButton() { return startOverButton; }
    juce::Slider& getTimeSlider()        { return timeSlider; }
    VideoSpeedBox& getSpeedBox()         { return videoSpeed; }
    bool isWatcherRunning() const        { return endCheck.isThreadRunning(); }
    VideoWatcher::WatchState getWatchState() const { return endCheck.getState(); }

private:
    void loadVideo (bool autoStart);
    void seekAndWatch();
    void videoEnded();
    void startWatcher (VideoWatcher::WatchState state);
    void setStatus (const juce::String& text);
    bool mayTouchStatusLine();
    void logVideoEvent (const juce::String& name, bool sectionBeforeType);
    /** The lesson's "pack", "name", "section" and "type", the last two in either order. */
    juce::StringPairArray lessonProperties (bool sectionBeforeType);

    ScreenHost* shell;
    VLCComponent videoSurface;
    PlayButton playButton { "playButton", true };
    juce::TextButton startOverButton { "<<" };
    juce::Slider timeSlider { "timeSlider" };
    VideoSpeedBox videoSpeed;
    EndCheck endCheck { videoSurface, *this };

    int vidY = 0;
    bool playRequested = false;
    bool deferredHide = false;
    bool playStarted = false;
    bool speedWarningShown = false;
    juce::String videoPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyVideoComponent)
};
