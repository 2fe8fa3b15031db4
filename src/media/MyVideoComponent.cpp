#include "media/MyVideoComponent.h"

#include "media/MediaEvents.h"
#include "media/ScreenHost.h"
#include "media/VideoWatch.h"
#include "shared/Module.h"
#include "users/UserProfile.h"

namespace
{
    constexpr int kFirstWakeDelayMs = 300;
    constexpr int kSettleMs = 500;
    constexpr int kWakeIntervalMs = 500;
    constexpr int kWatcherStopTimeoutMs = 5000;
    constexpr double kEndMarginSeconds = 1.0;
    constexpr float kLastSliderPosition = 0.999f;
    // The player stands on the main window's light ground, where the box's light caption would vanish.
    const juce::Colour kCaptionOnLightGround { 0xff434343 };
}

//==============================================================================
EndCheck::EndCheck (VLCComponent& surfaceToWatch, MyVideoComponent& owner)
    : juce::Thread ("Video End Check Thread"), surface (surfaceToWatch), player (owner)
{
}

EndCheck::~EndCheck()
{
    signalEnd = false;
    signalThreadShouldExit();
    notify();
    stopThread (kWatcherStopTimeoutMs);
}

void EndCheck::run()
{
    if (player.watchState == MyVideoComponent::startOnWake)
    {
        wait (kFirstWakeDelayMs);
        player.wake();
    }

    const auto lengthMs = VideoWatch::waitForLength (*this, surface);
    if (lengthMs <= 0)
        return;

    const auto lengthSeconds = lengthMs * 0.001;
    player.wake();
    wait (kSettleMs);

    bool keepWatching = true;

    while (keepWatching && ! threadShouldExit())
    {
        wait (kWakeIntervalMs);
        player.wake();
        const auto position = (double) surface.getPosition();
        // A file the library stopped early (cut short, unreadable) never reaches its last second.
        keepWatching = std::abs (lengthSeconds - lengthSeconds * position) > kEndMarginSeconds
                    && ! surface.hasStoppedForGood();
    }

    if (signalEnd && ! threadShouldExit())
    {
        player.watchState = MyVideoComponent::ended;
        player.wake();
    }
}

//==============================================================================
MyVideoComponent::MyVideoComponent (ScreenHost* owner, int videoTop)
    : shell (owner), vidY (videoTop)
{
    setName ("MyVideoComponent");
    speedWarningShown = shell->getUserProfile().isVideoSpeedWarningShown();

    addAndMakeVisible (videoSurface);

    addAndMakeVisible (playButton);
    playButton.addListener (this);

    startOverButton.setName ("startOverButton");
    startOverButton.addShortcut (juce::KeyPress (juce::KeyPress::leftKey));
    startOverButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (startOverButton);
    startOverButton.addListener (this);

    timeSlider.setRange (0.0, 1.0, 0.001);
    timeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    timeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addAndMakeVisible (timeSlider);
    timeSlider.addListener (this);

    addAndMakeVisible (videoSpeed);
    videoSpeed.addListener (this);
    videoSpeed.caption.setColour (juce::Label::textColourId, kCaptionOnLightGround);
    addAndMakeVisible (videoSpeed.caption);
}

MyVideoComponent::~MyVideoComponent()
{
    if (videoSurface.isPlaying())
        videoSurface.pause();

    videoSurface.stop();
    endCheck.signalEnd = false;
    endCheck.signalThreadShouldExit();
    endCheck.notify();
    endCheck.stopThread (kWatcherStopTimeoutMs);
    cancelPendingUpdate();
}

//==============================================================================
void MyVideoComponent::resized()
{
    videoSurface.setBounds (0, vidY, kVideoWidth, kVideoHeight);
    timeSlider.setBounds (-5, 463, 653, 11);
    playButton.setBounds (271, 480, PlayButton::kWidth, PlayButton::kHeight);
    startOverButton.setBounds (221, 487, 40, 30);
    videoSpeed.placeWithCaption (586, 482);
}

void MyVideoComponent::loadVideoIfExists (const juce::String& path, bool autoStart)
{
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path)
                                                        : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    videoPath = file.getFullPathName();

    if (videoPath.isNotEmpty() && file.existsAsFile())
        loadVideo (autoStart);
}

void MyVideoComponent::loadVideo (bool autoStart)
{
    auto eventProperties = lessonProperties (true);
    // The file name only: the full path would carry the user's folders to analytics.
    eventProperties.set ("videoName", juce::File (videoPath).getFileName());
    MediaEvents::log ("loadVideo", eventProperties);

    videoSurface.loadMedia (videoPath);
    routeAudioToSynthDevice();

    // A file the library cannot open leaves nothing to play: no control may claim otherwise.
    const bool opened = videoSurface.isMediaLoaded();
    for (auto* control : std::initializer_list<juce::Component*> { &playButton, &startOverButton, &timeSlider, &videoSpeed })
        control->setEnabled (opened);

    if (autoStart && opened)
        startWatcher (startOnWake);
}

void MyVideoComponent::routeAudioToSynthDevice()
{
    videoSurface.setAudioOutputDevice (shell->getAudioDeviceTypeName(), shell->getAudioOutputDeviceName());
}

void MyVideoComponent::startWatcher (int state)
{
    watchState = state;
    if (! endCheck.isThreadRunning())
        endCheck.startThread();
}

void MyVideoComponent::restartWatcher()
{
    watchState = startOnWake;
    endCheck.startThread();
}

void MyVideoComponent::pauseVideo()
{
    if (! videoSurface.isPlaying())
        return;

    videoSurface.pause();
    logVideoEvent ("videoStop", false);
    playButton.updatePlayImage (true);
}

void MyVideoComponent::hidePanel()
{
    if (watchState == watching && playStarted)
    {
        deferredHide = true;
        return;
    }

    setVideoWindowAllowed (false);
    setVisible (false);
}

void MyVideoComponent::setVisible (bool shouldBeVisible)
{
    if (videoSurface.isPlaying())
        pauseVideo();

    videoSurface.setVisible (shouldBeVisible);
    juce::Component::setVisible (shouldBeVisible);
}

void MyVideoComponent::setVideoWindowAllowed (bool allowed)
{
    videoSurface.setVideoWindowAllowed (allowed);
}

void MyVideoComponent::addPlayShortcut()
{
    playButton.addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));
}

void MyVideoComponent::clearPlayShortcuts()
{
    playButton.clearShortcuts();
}

//==============================================================================
void MyVideoComponent::buttonClicked (juce::Button* button)
{
    if (button == &playButton)
    {
        if (watchState == ended)
        {
            if (! videoSurface.isPlaying())
                seekAndWatch();
            return;
        }

        const bool wasPlaying = videoSurface.isPlayingOrStarting();
        logVideoEvent (wasPlaying ? "videoStop" : "videoPlay", true);

        if (wasPlaying)
        {
            playRequested = false;
            videoSurface.pause();
            playButton.updatePlayImage (true);
            setStatus ("Demonstration Stopped");
        }
        else
        {
            playRequested = true;
            videoSurface.play();
            playButton.updatePlayImage (false);
            setStatus ("Demonstration Playing");
            playStarted = true;
            startWatcher (watching);
        }

        endCheck.notify();
    }
    else if (button == &startOverButton)
    {
        seekAndWatch();
    }
}

void MyVideoComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &videoSpeed)
        return;

    const auto rate = videoSpeed.getSelectedRate();

    if (rate != 1.0f && ! speedWarningShown)
    {
        ShellDialogs::Alert warning;
        warning.title = TRANS ("Changing Demonstration speed may cause a loss of audio quality");
        warning.message = TRANS ("In particular, the sound of the synth in the Demonstration may differ from "
                                 "the sound of the synth in the Challenge");
        shell->getDialogs().showAlert (warning);

        auto& profile = shell->getUserProfile();
        profile.setVideoSpeedWarningShown();
        speedWarningShown = profile.isVideoSpeedWarningShown();
    }

    videoSurface.setRate (rate);
}

void MyVideoComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &timeSlider)
        return;

    videoSurface.seekWithinLength ((float) timeSlider.getValue());
    startWatcher (watching);
}

void MyVideoComponent::seekAndWatch()
{
    videoSurface.setPosition (0.0f);
    startWatcher (watching);
}

void MyVideoComponent::videoEnded()
{
    pauseVideo();
    setStatus ("End Of Demonstration");
    playButton.updatePlayImage (true);
    videoSurface.seekWithinLength (kLastSliderPosition);
    logVideoEvent ("videoEnd", true);
}

//==============================================================================
void MyVideoComponent::handleAsyncUpdate()
{
    const int state = watchState;

    if (state == startOnWake)
    {
        // The user may have gone on to the challenge before this first wake: the
        // demonstration then stays stopped behind it.
        if (isVisible() && mayTouchStatusLine() && ! videoSurface.isPlaying())
        {
            playButton.triggerClick();
            playStarted = true;
        }
        watchState = watching;
    }
    else if (state == watching)
    {
        const auto position = juce::jmin (kLastSliderPosition, videoSurface.getPosition());
        timeSlider.setValue (position, juce::dontSendNotification);

        if (mayTouchStatusLine())
        {
            const bool playing = videoSurface.isPlaying();

            if (playing && playRequested)
            {
                playButton.updatePlayImage (false);
                setStatus ("Demonstration Playing");
            }
            else if (! playing && ! playRequested)
            {
                playButton.updatePlayImage (true);
                setStatus ("Demonstration Stopped");
            }
        }
    }
    else if (state == ended)
    {
        videoEnded();
    }

    if (deferredHide)
    {
        setVideoWindowAllowed (false);
        setVisible (false);
        deferredHide = false;
    }
}

bool MyVideoComponent::mayTouchStatusLine()
{
    auto* screen = findParentComponentOfClass<Module>();
    return screen == nullptr || screen->getCurrentView() <= 0;
}

void MyVideoComponent::setStatus (const juce::String& text)
{
    shell->setStatusText (TRANS (text), juce::dontSendNotification, false);
}

void MyVideoComponent::logVideoEvent (const juce::String& name, bool sectionBeforeType)
{
    auto eventProperties = lessonProperties (sectionBeforeType);
    MediaEvents::addLengthAndPosition (eventProperties, videoSurface, "videoPosition");
    MediaEvents::log (name, eventProperties);
}

juce::StringPairArray MyVideoComponent::lessonProperties (bool sectionBeforeType)
{
    auto& profile = shell->getUserProfile();
    juce::StringPairArray eventProperties;
    eventProperties.set ("pack", profile.getCurrentLessonPack());
    eventProperties.set ("name", profile.getCurrentLesson());

    if (sectionBeforeType)
    {
        eventProperties.set ("section", profile.getCurrentLessonPath());
        eventProperties.set ("type", getCurrentLessonType());
    }
    else
    {
        eventProperties.set ("type", getCurrentLessonType());
        eventProperties.set ("section", profile.getCurrentLessonPath());
    }

    return eventProperties;
}
