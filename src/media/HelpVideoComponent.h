#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/MyImageButton.h"
#include "controls/PlayButton.h"
#include "media/VLCComponent.h"
#include "media/VideoSpeedBox.h"
#include "media/VideoWatcher.h"

class ScreenHost;
class HelpVideoWindow;

/*  The help-video player's watcher ("Time Updater"): starts a freshly opened video and
    wakes the player once a second until the video is at its end (or the video library
    ended the file). It reports no end: the player notices the end itself.
*/
class TimeUpdater : public VideoWatcher
{
public:
    TimeUpdater (VLCComponent& surface, juce::AsyncUpdater& player);
};

/*  The help-video window's player: the video fitted into the area above a
    control bar with play/stop, "<<", full screen, exit, a time slider, a speed
    box and, for a lesson's video, "NEXT LESSON". Hands the user's decision back
    to the shell through the window. Message thread only, apart from TimeUpdater.
*/
class HelpVideoComponent : public juce::Component,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Slider::Listener,
                           public juce::AsyncUpdater
{
public:
    static constexpr int kWidth = 912;
    static constexpr int kHeight = 650;
    static constexpr int kControlBarHeight = 80;

    /** With `offerNextLesson` the window shows a lesson's video, `lessonName`'s, and offers "NEXT
        LESSON" unless that lesson is the last of its section. */
    HelpVideoComponent (HelpVideoWindow& window, ScreenHost* shell, bool offerNextLesson,
                        const juce::String& lessonName);
    ~HelpVideoComponent() override;

    /** Stops what plays and opens `path`; a missing file tells the user and closes the window.
        A file the library cannot open leaves the player with nothing to play or move. */
    void startHelpVideo (const juce::String& path, const juce::String& outputDeviceName);
    void routeAudioToSynthDevice();
    void logExit();

    void enterFullScreen();
    void exitFullScreen();
    bool isFullScreen() const { return fullScreen; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void handleAsyncUpdate() override;

    // The parts, for tests.
    VLCComponent& getSurface()             { return videoSurface; }
    PlayButton& getPlayButton()            { return playButton; }
    juce::Button& getFullButton()          { return fullButton; }
    juce::Button& getExitButton()          { return exitButton; }
    juce::Button& getStartOverButton()     { return startOverButton; }
    juce::Button& getNextLessonButton()    { return nextLessonButton; }
    juce::Slider& getTimeSlider()          { return helpTimeSlider; }
    VideoSpeedBox& getSpeedBox()           { return videoSpeed; }
    juce::String getVideoName() const      { return videoName; }

private:
    void openVideoFile();
    /** Play, start over, time and speed work only while a file is open. */
    void showTransportEnabled (bool enabled);
    void seekAndWatch();
    void restartWatcher();
    bool isAtEnd();
    void logButtonEvent (const juce::String& name);
    void setFullScreenImages (bool showEnter);

    HelpVideoWindow& window;
    ScreenHost* shell;
    juce::String videoName;
    juce::Rectangle<int> videoArea;
    juce::RectanglePlacement videoPlacement { juce::RectanglePlacement::centred };

    VLCComponent videoSurface;
    PlayButton playButton { "playButton", true };
    MyImageButton fullButton { "fullButton" };
    juce::TextButton startOverButton { "<<" };
    MyImageButton exitButton { "exitButton" };
    juce::Slider helpTimeSlider { "helpTimeSlider" };
    VideoSpeedBox videoSpeed;
    MyImageButton nextLessonButton { "nextLessonButton" };
    juce::Label nextLessonLabel { "nextLessonLabel" };

    juce::Image fullImage, fullDownImage, leaveFullImage, leaveFullDownImage, exitImage, exitDownImage,
        nextImage, nextDownImage, controlBarImage;

    TimeUpdater timeUpdater { videoSurface, *this };

    bool fullScreen = false;
    bool videoOpened = false;
    bool playRequested = false;
    bool offerNextLesson = false;
    bool endReported = false;
    juce::String videoPath;
    juce::String outputDeviceName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpVideoComponent)
};
