/*
 * Plays a help or lesson video inside the help window. startHelpVideo() resolves the path and then
 * calls openVideoFile(). That loads the file into the surface, resets the slider and the flags,
 * and starts TimeUpdater in its start-on-wake state. Each wake of the watcher arrives as
 * handleAsyncUpdate(). The first wake presses play; later ones move the slider, keep the play
 * image in step and log the end once, guarded by `endReported`. Full screen moves this component
 * out of the window onto the desktop in kiosk mode and back, parking the picture window on each
 * move.
 */
#include "media/HelpVideoComponent.h"

#include "controls/ControlImages.h"
#include "controls/FontFaces.h"
#include "controls/SupportContact.h"
#include "media/HelpVideoWindow.h"
#include "media/MediaEvents.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

namespace
{
    using WatchState = VideoWatcher::WatchState;

    // Positions are fractions of the length: 0.999 of a 600-second video is 0.6 seconds before its
    // end.
    constexpr float kWatchedToPosition = 0.999f;

    // A help video is watched until its position reaches the end of the slider.
    const VideoWatcher::Rules kHelpVideoWatch {
        1000, [] (float position, double) { return kWatchedToPosition > position; }, false
    };

    // The slider is never moved past this mark by playback.
    constexpr float kLastSliderPosition = 0.999f;
    // isAtEnd() treats anything past 0.99 as the end. For a 300-second video that is the last 3
    // seconds, where play restarts rather than resumes.
    constexpr float kEndButtonPosition = 0.99f;
    const juce::Colour kCaptionColour (0xffd8d8d8);
}

//==============================================================================
TimeUpdater::TimeUpdater (VLCComponent& surfaceToWatch, juce::AsyncUpdater& playerToWake)
    : VideoWatcher ("Time Updater", kHelpVideoWatch, surfaceToWatch, playerToWake)
{
}

//==============================================================================
HelpVideoComponent::HelpVideoComponent (HelpVideoWindow& owner, ScreenHost* topComponent, bool nextLessonOffered,
                                        const juce::String& lessonName)
    : window (owner), shell (topComponent), offerNextLesson (nextLessonOffered)
{
    // Images are loaded once. The full-screen pair is assigned to its button by
    // setFullScreenImages().
    fullImage = ControlImages::load ("media_full_screen.png");
    fullDownImage = ControlImages::load ("media_full_screen_down.png");
    leaveFullImage = ControlImages::load ("media_leave_full_screen.png");
    leaveFullDownImage = ControlImages::load ("media_leave_full_screen_down.png");
    exitImage = ControlImages::load ("media_exit.png");
    exitDownImage = ControlImages::load ("media_exit_down.png");
    nextImage = ControlImages::load ("media_next_lesson.png");
    nextDownImage = ControlImages::load ("media_next_lesson_down.png");
    controlBarImage = ControlImages::load ("media_control_bar.png");

    // Space presses the play button.
    playButton.addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));
    addAndMakeVisible (playButton);
    playButton.addListener (this);

    // Its range of 0 to 1 is set when a file opens.
    helpTimeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    helpTimeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addAndMakeVisible (helpTimeSlider);
    helpTimeSlider.addListener (this);

    addAndMakeVisible (videoSpeed);
    videoSpeed.addListener (this);
    addAndMakeVisible (videoSpeed.caption);

    // Starts with the "enter full screen" face.
    setFullScreenImages (true);
    addAndMakeVisible (fullButton);
    fullButton.addListener (this);

    startOverButton.setName ("startOverButton");
    startOverButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (startOverButton);
    startOverButton.addListener (this);

    MyImageButton::assignImages (exitButton, exitImage, exitDownImage);
    addAndMakeVisible (exitButton);
    exitButton.addListener (this);

    // The label and button are added hidden. Both must be offered and the lesson must not be the
    // last of its section for them to show.
    nextLessonLabel.setText (TRANS ("NEXT LESSON").toUpperCase(), juce::dontSendNotification);
    nextLessonLabel.setFont (FontFaces::getFont (FontFaces::arialFamily, 10.0f));
    nextLessonLabel.setJustificationType (juce::Justification::centredLeft);
    nextLessonLabel.setColour (juce::Label::textColourId, kCaptionColour);
    addChildComponent (nextLessonLabel);

    MyImageButton::assignImages (nextLessonButton, nextImage, nextDownImage);
    nextLessonButton.setMouseClickGrabsKeyboardFocus (false);
    nextLessonButton.setWantsKeyboardFocus (false);
    addChildComponent (nextLessonButton);
    nextLessonButton.addListener (this);

    if (offerNextLesson && ! shell->getUserProfile().isLastLessonOfSection (lessonName))
    {
        nextLessonButton.setVisible (true);
        nextLessonLabel.setVisible (true);
    }

    videoSurface.setComponentID ("vid");
    addAndMakeVisible (videoSurface);

    // With the constants: a 912 × 570 surface above an 80-pixel bar, in 912 × 650.
    videoSurface.setSize (kWidth, kHeight - kControlBarHeight);
    setSize (kWidth, kHeight);
    setWantsKeyboardFocus (true);
}

HelpVideoComponent::~HelpVideoComponent()
{
    // The watcher is stopped before cancelPendingUpdate(), so no wake it posts is delivered after
    // this object is gone.
    if (videoSurface.isPlaying())
        videoSurface.pause();

    videoSurface.stop();
    timeUpdater.stop();
    cancelPendingUpdate();
}

//==============================================================================
void HelpVideoComponent::startHelpVideo (const juce::String& path, const juce::String& deviceName)
{
    // Opening again stops the file already open.
    if (videoOpened)
        videoSurface.stop();

    // A relative path is taken from the working directory: "help/a.mp4" becomes
    // "<cwd>/help/a.mp4". An empty path leaves videoPath empty and falls to the alert.
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path)
                                                        : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    videoPath = path.isNotEmpty() ? file.getFullPathName() : juce::String();
    outputDeviceName = deviceName;

    if (videoPath.isNotEmpty() && file.existsAsFile())
    {
        videoName = file.getFileNameWithoutExtension();

        juce::StringPairArray eventProperties;
        eventProperties.set ("videoName", videoName);
        // Logged before the file is opened.
        MediaEvents::addLengthAndPosition (eventProperties, videoSurface, "currentPosition");
        MediaEvents::log ("helpVideoStart", eventProperties);

        openVideoFile();
        return;
    }

    // A missing file tells the user whom to contact, then closes the window.
    ShellDialogs::Alert notice;
    notice.title = TRANS ("Video is missing");
    notice.message = getSupportRequest();
    shell->getDialogs().showAlert (notice);
    window.closeButtonPressed();
}

void HelpVideoComponent::openVideoFile()
{
    videoSurface.loadMedia (videoPath);
    videoSurface.setAudioOutputDevice (shell->getAudioDeviceTypeName(), outputDeviceName);
    helpTimeSlider.setRange (0.0, 1.0, 0.001);
    helpTimeSlider.setValue (0.0, juce::dontSendNotification);
    // A file the library cannot load leaves videoOpened false: the controls are disabled and no
    // watcher starts.
    videoOpened = videoSurface.isMediaLoaded();
    // Reset per file, so each opened file can report its own end.
    endReported = false;
    playRequested = false;
    playButton.updatePlayImage (true);
    showTransportEnabled (videoOpened);
    // Refits the surface to the new video once it is open.
    resized();

    // One watcher per opened file: the previous one may be about to end on the old file's end.
    timeUpdater.stop();

    // The first wake of this watcher presses play (see handleAsyncUpdate()).
    if (videoOpened)
        timeUpdater.start (WatchState::startOnWake);
}

void HelpVideoComponent::showTransportEnabled (bool enabled)
{
    for (auto* control : std::initializer_list<juce::Component*> { &playButton, &startOverButton, &helpTimeSlider, &videoSpeed })
        control->setEnabled (enabled);
}

void HelpVideoComponent::routeAudioToSynthDevice()
{
    // The name is kept so that later openings also use this device.
    outputDeviceName = shell->getAudioOutputDeviceName();
    videoSurface.setAudioOutputDevice (shell->getAudioDeviceTypeName(), outputDeviceName);
}

void HelpVideoComponent::logExit()
{
    juce::StringPairArray eventProperties;
    eventProperties.set ("videoName", videoName);
    MediaEvents::addLengthAndPosition (eventProperties, videoSurface, "currentPosition");
    MediaEvents::log ("helpVideoExit", eventProperties);
}

void HelpVideoComponent::logButtonEvent (const juce::String& name)
{
    juce::StringPairArray eventProperties;
    // The window's title names the video it shows. A lesson's or a pack's video reports that
    // name; a help video (titled "Help Video" in the interface's language) its file name.
    const auto title = window.getName();
    // Both the English and the translated title are accepted.
    const bool titledAfterTheVideo = title == "Help Video" || title == TRANS ("Help Video");
    eventProperties.set ("videoName", titledAfterTheVideo ? videoName : title);
    MediaEvents::addLengthAndPosition (eventProperties, videoSurface, "currentPosition");
    MediaEvents::log (name, eventProperties);
}

//==============================================================================
void HelpVideoComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // The bar is stretched across the full width at the bottom. Without a valid image the black
    // fill stays.
    if (controlBarImage.isValid())
        g.drawImage (controlBarImage, juce::Rectangle<float> (0.0f, (float) (getHeight() - controlBarImage.getHeight()),
                                                              (float) getWidth(), (float) controlBarImage.getHeight()),
                     juce::RectanglePlacement::stretchToFit);
}

void HelpVideoComponent::resized()
{
    // All but the bottom 80 pixels: 912 × 650 gives 912 × 570.
    videoArea = { 0, 0, getWidth(), getHeight() - kControlBarHeight };

    // Fitting happens only once a file is open.
    if (videoOpened)
        videoSurface.setBoundsToFitVideo (videoArea, videoPlacement);

    // At the default size the slider sits at y 585 and ends at 596; the buttons below hang from
    // that bottom.
    helpTimeSlider.setBounds (videoArea.getX(), videoArea.getBottom() + 15, videoArea.getWidth(), 11);
    const auto sliderBottom = helpTimeSlider.getBottom();
    const auto sliderWidth = helpTimeSlider.getWidth();

    // Centred on the slider: x is 456 minus half the button's width.
    playButton.setBounds ((int) (sliderWidth * 0.5 - PlayButton::kWidth * 0.5), sliderBottom + 5,
                          PlayButton::kWidth, PlayButton::kHeight);
    fullButton.setBounds (playButton.getRight() + 10, sliderBottom + 11, 57, 32);
    startOverButton.setBounds (playButton.getX() - 10 - 40, sliderBottom + 11, 40, 32);
    // Pinned to the right edge: 912 − 62.7 gives x 849.
    exitButton.setBounds ((int) (helpTimeSlider.getX() + sliderWidth - 57 * 1.1), sliderBottom + 11, 57, 32);

    if (offerNextLesson)
    {
        // Placed a third of the way from the full-screen button to the exit button.
        nextLessonButton.setBounds ((int) (fullButton.getX() + (exitButton.getX() - fullButton.getX()) * 0.33),
                                    exitButton.getY(), 57, 32);
        nextLessonLabel.setBounds (nextLessonButton.getRight(), nextLessonButton.getY(), 114, 28);
    }

    videoSpeed.placeWithCaption (10, sliderBottom + 8);
}

bool HelpVideoComponent::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    // Only a bare Escape, and only in full screen, is handled. It goes through the button so the
    // images change too. Other keys return false and pass on.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && fullScreen
        && ! (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown()))
    {
        fullButton.triggerClick();
        return true;
    }

    return false;
}

//==============================================================================
bool HelpVideoComponent::isAtEnd()
{
    // An unloaded file or a zero length never counts as the end, whatever the position says.
    return (videoSurface.getPosition() > kEndButtonPosition || videoSurface.hasStoppedForGood())
        && videoSurface.isMediaLoaded() && videoSurface.getLength() > 0;
}

void HelpVideoComponent::buttonClicked (juce::Button* button)
{
    // Taken before anything changes, so it decides restart against play or stop.
    const bool atEnd = isAtEnd();

    if (button == &playButton)
    {
        const bool wasPlaying = videoSurface.isPlayingOrStarting();
        logButtonEvent (atEnd ? "helpVideoRestart" : (wasPlaying ? "helpVideoStop" : "helpVideoPlay"));

        if (atEnd)
        {
            seekAndWatch();
            return;
        }

        if (wasPlaying)
        {
            // `playRequested` records what the user asked for. handleAsyncUpdate() changes the
            // image only when the library's state agrees with it.
            playRequested = false;
            videoSurface.pause();
            playButton.updatePlayImage (true);
        }
        else
        {
            playRequested = true;
            videoSurface.play();
            playButton.updatePlayImage (false);
        }

        playButton.repaint();
        timeUpdater.notify();
    }
    else if (button == &fullButton)
    {
        if (fullScreen)
            exitFullScreen();
        else
            enterFullScreen();
    }
    else if (button == &startOverButton)
    {
        logButtonEvent ("helpVideoRestart");
        // The asynchronous notification later reaches sliderValueChanged(), which seeks to 0 once
        // more and restarts the watcher.
        helpTimeSlider.setValue (0.0, juce::sendNotificationAsync);
        seekAndWatch();
    }
    else if (button == &exitButton)
    {
        logButtonEvent ("helpVideoExit");
        // Full screen is left first so the component is back in the window as it closes.
        if (fullScreen)
            exitFullScreen();
        window.closeButtonPressed();
    }
    else if (button == &nextLessonButton)
    {
        logButtonEvent ("helpVideoNextLesson");
        if (fullScreen)
            exitFullScreen();
        // The exit is logged before the window hides and the shell is told.
        logExit();
        window.setVisible (false);
        shell->helpVideoWindowFinished (true);
    }
}

void HelpVideoComponent::restartWatcher()
{
    // A watcher already running is left running instead of being started twice.
    timeUpdater.startUnlessWatching();
}

void HelpVideoComponent::seekAndWatch()
{
    videoSurface.setPosition (0.0f);
    // Cleared so that reaching the end again is logged again.
    endReported = false;
    restartWatcher();
}

void HelpVideoComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &helpTimeSlider)
        return;

    // The slider's 0 to 1 value is passed straight on as the position fraction.
    videoSurface.seekWithinLength ((float) helpTimeSlider.getValue());
    endReported = false;
    restartWatcher();
}

void HelpVideoComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &videoSpeed)
        videoSurface.setRate (videoSpeed.getSelectedRate());
}

//==============================================================================
void HelpVideoComponent::handleAsyncUpdate()
{
    // Once the length is known the video is refitted to the area.
    if (timeUpdater.isLengthKnown())
        resized();

    if (timeUpdater.getState() == WatchState::startOnWake)
    {
        // On the first wake the click runs the play branch of buttonClicked(), which plays and
        // sets `playRequested`. The state then changes to watching, so every later wake takes the
        // other branch.
        playButton.triggerClick();
        playButton.playing = false;
        timeUpdater.setState (WatchState::watching);
    }
    else
    {
        // The slider is capped at 0.999. It is set without notification, so it does not seek back
        // through sliderValueChanged().
        helpTimeSlider.setValue (juce::jmin (kLastSliderPosition, videoSurface.getPosition()), juce::dontSendNotification);
        const bool playing = videoSurface.isPlaying();

        // When the library and the request disagree, the image the click gave is kept.
        if (playing && playRequested)
            playButton.updatePlayImage (false);
        else if (! playing && ! playRequested)
            playButton.updatePlayImage (true);
    }

    // The end here is a position of 1.0 or a stop by the library, stricter than isAtEnd()'s 0.99.
    const bool reachedEnd = videoOpened && (videoSurface.getPosition() >= 1.0f || videoSurface.hasStoppedForGood());

    // Logged once per play-through; a seek, a slider move or a new file clears the flag.
    if (reachedEnd && ! endReported)
    {
        endReported = true;
        playRequested = false;

        juce::StringPairArray eventProperties;
        eventProperties.set ("videoName", videoName);
        MediaEvents::log ("helpVideoStop", eventProperties);
        playButton.updatePlayImage (true);
    }
}

//==============================================================================
void HelpVideoComponent::setFullScreenImages (bool showEnter)
{
    if (showEnter)
        MyImageButton::assignImages (fullButton, fullImage, fullDownImage);
    else
        MyImageButton::assignImages (fullButton, leaveFullImage, leaveFullDownImage);
}

void HelpVideoComponent::enterFullScreen()
{
    // Hidden while it moves between windows.
    setVisible (false);
    videoSurface.setVisible (false);
    fullScreen = true;
    setFullScreenImages (false);

    // The picture window moves from the help window to the player's own; it is never destroyed
    // while the video library draws into it.
    videoSurface.parkPictureWindow();
    // The help window leaves its modal state and gives up this component before it goes onto the
    // desktop.
    window.exitModalState (0);
    window.clearContentComponent();

    // On the desktop in kiosk mode it fills the screen. It takes keyboard focus so that Escape
    // reaches keyPressed().
    addToDesktop (0);
    juce::Desktop::getInstance().setKioskModeComponent (this, false);
    setVisible (true);
    videoSurface.setVisible (true);
    videoSurface.toFront (false);
    grabKeyboardFocus();
}

void HelpVideoComponent::exitFullScreen()
{
    setVisible (false);
    videoSurface.setVisible (false);

    // Kiosk mode ends before the component leaves the desktop.
    juce::Desktop::getInstance().setKioskModeComponent (nullptr, false);
    // The player's own native window goes now, and the picture window must not go with it.
    videoSurface.parkPictureWindow();
    removeFromDesktop();
    // Put back as the window's content; `true` sizes the window to it.
    window.setContentNonOwned (this, true);
    fullScreen = false;
    setFullScreenImages (true);

    setVisible (true);
    videoSurface.setVisible (true);
    // Refits the video to the window-sized area.
    resized();
}
