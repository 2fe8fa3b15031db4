/*
 * Implements the demonstration panel and its end watcher. User input flows from the buttons,
 * slider and speed box into the VLC surface. EndCheck polls the surface on its own thread and
 * wakes the panel through AsyncUpdater. handleAsyncUpdate then acts on the watcher's state:
 * startOnWake clicks play, watching keeps the slider, play image and status line in step, and
 * ended runs videoEnded. playRequested holds the user's last request, and deferredHide lets a hide
 * wait until a wake has been handled.
 */
#include "media/MyVideoComponent.h"

#include "gui/Module.h"
#include "media/MediaEvents.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

namespace
{
    using WatchState = VideoWatcher::WatchState;

    constexpr double kEndMarginSeconds = 1.0;

    // The demonstration ends, for the player, once at most a second is left.
    const VideoWatcher::Rules kDemonstrationWatch {
        500,
        [] (float position, double lengthSeconds) {
            // Watching goes on while more than the margin is left. For a 60 s video at position
            // 0.99, 60 - 59.4 = 0.6 s remain, so the video has ended. At 0.9, 6 s remain and
            // watching continues.
            return std::abs (lengthSeconds - lengthSeconds * position) > kEndMarginSeconds;
        },
        true
    };

    // Caps the slider value and the post-end seek just below 1.0.
    constexpr float kLastSliderPosition = 0.999f;
    // The player stands on the main window's light ground, where the box's light caption would vanish.
    const juce::Colour kCaptionOnLightGround { 0xff434343 };
}

//==============================================================================
EndCheck::EndCheck (VLCComponent& surfaceToWatch, juce::AsyncUpdater& playerToWake)
    : VideoWatcher ("Video End Check Thread", kDemonstrationWatch, surfaceToWatch, playerToWake)
{
}

//==============================================================================
MyVideoComponent::MyVideoComponent (ScreenHost* owner, int videoTop)
    : shell (owner), vidY (videoTop)
{
    setName ("MyVideoComponent");
    // Read from the profile, so a user who has already seen the speed warning does not see it
    // again.
    speedWarningShown = shell->getUserProfile().isVideoSpeedWarningShown();

    addAndMakeVisible (videoSurface);

    addAndMakeVisible (playButton);
    playButton.addListener (this);

    startOverButton.setName ("startOverButton");
    // The button never takes keyboard focus, so clicking it leaves the focus where it was.
    startOverButton.addShortcut (juce::KeyPress (juce::KeyPress::leftKey));
    startOverButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (startOverButton);
    startOverButton.addListener (this);

    // The slider's value is the position as a fraction of the length, in steps of 0.001.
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
    // The surface is halted first and the watcher thread is stopped next. Then any queued wake is
    // dropped, so handleAsyncUpdate cannot run after this.
    if (videoSurface.isPlaying())
        videoSurface.pause();

    videoSurface.stop();
    endCheck.stop();
    cancelPendingUpdate();
}

//==============================================================================
void MyVideoComponent::resized()
{
    videoSurface.setBounds (0, vidY, kVideoWidth, kVideoHeight);
    // These are fixed pixel positions under the video; vidY moves only the video surface, not the
    // controls.
    timeSlider.setBounds (-5, 463, 653, 11);
    playButton.setBounds (271, 480, PlayButton::kWidth, PlayButton::kHeight);
    startOverButton.setBounds (221, 487, 40, 30);
    videoSpeed.placeWithCaption (586, 482);
}

void MyVideoComponent::loadVideoIfExists (const juce::String& path, bool autoStart)
{
    // A relative path resolves against the current working directory. When the file is missing,
    // videoPath is still set but nothing loads, and the controls keep their previous enabled
    // state.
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

    // Auto start does not play here. The watcher's first wake clicks play in handleAsyncUpdate,
    // and only if the panel is still visible by then.
    if (autoStart && opened)
        startWatcher (WatchState::startOnWake);
}

void MyVideoComponent::routeAudioToSynthDevice()
{
    videoSurface.setAudioOutputDevice (shell->getAudioDeviceTypeName(), shell->getAudioOutputDeviceName());
}

void MyVideoComponent::startWatcher (WatchState state)
{
    endCheck.start (state);
}

void MyVideoComponent::restartWatcher()
{
    startWatcher (WatchState::startOnWake);
}

void MyVideoComponent::pauseVideo()
{
    // Returns early when nothing plays, so no videoStop event is logged for an idle player.
    if (! videoSurface.isPlaying())
        return;

    videoSurface.pause();
    logVideoEvent ("videoStop", false);
    playButton.updatePlayImage (true);
}

void MyVideoComponent::hidePanel()
{
    // While a started playback is being watched, the hide is left to the end of the next
    // handleAsyncUpdate, after that wake's own updates.
    if (endCheck.getState() == WatchState::watching && playStarted)
    {
        deferredHide = true;
        return;
    }

    setVideoWindowAllowed (false);
    setVisible (false);
}

void MyVideoComponent::setVisible (bool shouldBeVisible)
{
    // Any change of visibility, showing as well as hiding, first pauses playback, which logs
    // videoStop.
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
        // After the end, play rewinds to the start and watches again instead of toggling, and it
        // logs nothing.
        if (endCheck.getState() == WatchState::ended)
        {
            if (! videoSurface.isPlaying())
                seekAndWatch();
            return;
        }

        // A play that is still starting counts as playing, so a quick second click pauses it
        // rather than starting it twice.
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
            // The user's request is recorded so that later wakes only change the status when the
            // surface agrees with it. playStarted lets hidePanel defer.
            playRequested = true;
            videoSurface.play();
            playButton.updatePlayImage (false);
            setStatus ("Demonstration Playing");
            playStarted = true;
            startWatcher (WatchState::watching);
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

    // Only a rate other than 1.0 warns, and only once per user. The flag is reread from the
    // profile rather than simply set.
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

    // Seeking puts the watcher back into watching, so a seek after the end leaves the ended state.
    videoSurface.seekWithinLength ((float) timeSlider.getValue());
    startWatcher (WatchState::watching);
}

void MyVideoComponent::seekAndWatch()
{
    videoSurface.setPosition (0.0f);
    startWatcher (WatchState::watching);
}

void MyVideoComponent::videoEnded()
{
    // pauseVideo logs videoStop only if the surface still played. videoEnd is logged after it, at
    // the parked position of 0.999.
    pauseVideo();
    setStatus ("End Of Demonstration");
    playButton.updatePlayImage (true);
    videoSurface.seekWithinLength (kLastSliderPosition);
    logVideoEvent ("videoEnd", true);
}

//==============================================================================
void MyVideoComponent::handleAsyncUpdate()
{
    const auto state = endCheck.getState();

    if (state == WatchState::startOnWake)
    {
        // The user may have gone on to the challenge before this first wake: the
        // demonstration then stays stopped behind it.
        if (isVisible() && mayTouchStatusLine() && ! videoSurface.isPlaying())
        {
            playButton.triggerClick();
            playStarted = true;
        }
        endCheck.setState (WatchState::watching);
    }
    else if (state == WatchState::watching)
    {
        // The slider follows the surface without a notification, so sliderValueChanged does not
        // seek back. Positions above 0.999 are capped.
        const auto position = juce::jmin (kLastSliderPosition, videoSurface.getPosition());
        timeSlider.setValue (position, juce::dontSendNotification);

        if (mayTouchStatusLine())
        {
            const bool playing = videoSurface.isPlaying();

            // Status changes only when the surface matches the last request. A mismatch, such as a
            // play still starting, is left for a later wake.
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
    else if (state == WatchState::ended)
    {
        videoEnded();
    }

    // The hide runs after the state's own handling, so a play clicked in this same wake happens
    // first and is then paused by setVisible.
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
    // With no Module parent, or a view of 0 or below, the panel may write the status line; higher
    // views leave it alone.
    return screen == nullptr || screen->getCurrentView() <= 0;
}

void MyVideoComponent::setStatus (const juce::String& text)
{
    // Status texts arrive in English and are translated here.
    shell->setStatusText (TRANS (text), juce::dontSendNotification, false);
}

void MyVideoComponent::logVideoEvent (const juce::String& name, bool sectionBeforeType)
{
    auto eventProperties = lessonProperties (sectionBeforeType);
    MediaEvents::addLengthAndPosition (eventProperties, videoSurface, "videoPosition");
    MediaEvents::log (name, eventProperties);
}

// Only the insertion order of section and type differs between the two cases. StringPairArray
// keeps insertion order, so the event lists its properties in that order.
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
