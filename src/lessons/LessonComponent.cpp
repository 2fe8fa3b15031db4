/*
 * Runs one lesson screen, which switches between a demonstration view and a challenge view. The
 * demonstration view shows a video player, or a notice when the lesson has none; the challenge
 * view holds the synthesizer challenge. The constructor gathers images, labels, the video path and
 * the lesson index file's settings, and creates the challenge and the player hidden. checkReady
 * waits for the challenge to load, then calls start once, which either leaves with the stored
 * error or shows the demonstration and builds the finish panel. switchView moves between the
 * views, handing MIDI, status and guide text over.
 */
#include "lessons/LessonComponent.h"

#include "gui/ShellImages.h"
#include "lessons/ChallengeDefinition.h"
#include "lessons/LeaveWithError.h"
#include "lessons/ScreenLabel.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

namespace
{
const juce::Colour kTextColour = juce::Colour::fromRGB (216, 216, 216);
const juce::Colour kHeaderStripColour (0xff1b1e22);
constexpr int kHeaderStripHeight = 36;
} // namespace

LessonComponent::LessonComponent (ScreenHost* ownerToUse) : owner (ownerToUse)
{
    // Status shown when the challenge view opens; leaving the challenge saves the shell's status
    // here, so returning shows the same status again.
    savedChallengeStatus = TRANS ("Challenge Loaded");
    demonstrationGuide = TRANS ("Once you've finished viewing the Demonstration, click the \"Challenge\" button near "
                                "the top right of the screen to begin the Challenge.");
    challengeGuide = TRANS ("This is your chance to play around with the controls you just learned. Click the "
                            "\"Start\" button at the bottom right to begin the Challenge.");

    vidImage = loadShellImage ("lessons_demonstration_normal_png");
    vidDownImage = loadShellImage ("lessons_demonstration_down_png");
    vidSelectedImage = loadShellImage ("lessons_demonstration_selected_normal_png");
    vidSelectedDownImage = loadShellImage ("lessons_demonstration_selected_down_png");
    chalImage = loadShellImage ("lessons_challenge_normal_png");
    chalDownImage = loadShellImage ("lessons_challenge_down_png");
    chalSelectedImage = loadShellImage ("lessons_challenge_selected_normal_png");
    chalSelectedDownImage = loadShellImage ("lessons_challenge_selected_down_png");
    closeImage = loadShellImage ("shell_close_normal_png");
    closeDownImage = loadShellImage ("shell_close_down_png");

    noVidLabel.setText (TRANS ("There is no Demonstration for this Lesson.\n\nPlease proceed to the Challenge."),
                        juce::dontSendNotification);
    noVidLabel.setFont (juce::Font ("Arial", 20.0f, juce::Font::plain));
    noVidLabel.setJustificationType (juce::Justification::centred);
    noVidLabel.setColour (juce::Label::textColourId, kTextColour);
    addChildComponent (noVidLabel);

    lessonLabel.setText (owner->getUserProfile().getCurrentLesson().toUpperCase(), juce::dontSendNotification);
    styleScreenLabel (lessonLabel, 14.0f, juce::Justification::centredLeft, kTextColour);
    addAndMakeVisible (lessonLabel);

    MyImageButton::assignImages (chalButton, chalImage, chalDownImage);
    // The demonstration view starts selected, so its button gets the selected images and the
    // challenge button the plain ones; setViewButtonImages swaps them later.
    MyImageButton::assignImages (vidButton, vidSelectedImage, vidSelectedDownImage);
    MyImageButton::assignImages (xButton, closeImage, closeDownImage);
    xButton.setMouseClickGrabsKeyboardFocus (false);
    for (auto* button : { &chalButton, &vidButton, &xButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    // Both view buttons stay disabled until start(), so no view switch can happen before the
    // lesson is ready.
    chalButton.setEnabled (false);
    vidButton.setEnabled (false);

    videoPath = owner->getDemonstrationVideo().getFullPathName();
    const auto root = ChallengeDefinition::readRoot (owner->getCurrentLessonIndexFile());

    // A video file on disk means a demonstration; otherwise a noVid attribute in the lesson's
    // index file marks a lesson without one. With neither, the lesson cannot start, and start()
    // leaves with this error.
    if (videoPath.isNotEmpty() && juce::File (videoPath).existsAsFile())
        hasDemo = true;
    else if (root != nullptr && root->hasAttribute ("noVid"))
        hasDemo = false;
    else
    {
        loaded = false;
        errorText = "Demonstration is missing";
    }

    // A missing index root reads as 0.
    const int vidY = root != nullptr ? root->getIntAttribute ("vidY") : 0;

    challenge = std::make_unique<ChallengeComponent> (*owner);
    addChildComponent (*challenge);

    // A vidY of 0, whether missing or written so, is passed to the player as 1.
    player = createDemonstrationPlayer (owner, vidY == 0 ? 1 : vidY);
    addChildComponent (*player);
}

LessonComponent::~LessonComponent()
{
    // Releases the finish panel, the player and the challenge in that order, before the remaining
    // members are destroyed.
    finishPanel.reset();
    player.reset();
    challenge.reset();
}

juce::Button* LessonComponent::findButton (const juce::String& name)
{
    for (auto* button : { &vidButton, &chalButton, &xButton })
        if (button->getName() == name)
            return button;
    return nullptr;
}

//==============================================================================
bool LessonComponent::checkReady()
{
    // Until the challenge has loaded this returns false and start() is not called.
    if (! challenge->isLoaded())
        return false;

    // The started flag makes start() run at most once, however often checkReady is called.
    if (! started)
        start();

    // A lesson that cannot start is never shown: the shell goes home with the error.
    return loaded;
}

void LessonComponent::start()
{
    // Set before the error check, so a lesson that cannot start does not report its error a second
    // time.
    started = true;

    if (! loaded)
    {
        // Deferred, because going home deletes this screen and must not happen during checkReady's
        // own call.
        leaveScreenWithError (*owner, *this, errorText);
        return;
    }

    setVisible (true);
    vidButton.setEnabled (true);
    chalButton.setEnabled (true);
    // MIDI stays off while the demonstration view shows; switchView turns it on for the challenge
    // view.
    if (auto* synth = challenge->getSynthHost().getSynth())
        synth->midiEnabled.store (false);

    if (hasDemo)
    {
        player->setVisible (true);
        player->addPlayShortcut();
        player->loadVideoIfExists (videoPath, false);
    }
    else
    {
        noVidLabel.setVisible (true);
        player->clearPlayShortcuts();
        owner->setStatusText (TRANS ("No Demonstration"), juce::sendNotification, false);
        owner->logLessonEvent ("lessonNoVideo", {});
    }

    owner->setScreenLoading (false);
    setDemonstrationGuide (demonstrationGuide);

    auto& user = owner->getUserProfile();
    // The automatic help video plays only when it has not been watched and the user allows
    // automatic launch, and it is then marked watched; otherwise a lesson with a demonstration
    // restarts the player's watcher.
    if (! user.isVideoWatched ("demoVidWatched") && user.autoLaunchHelpVids)
    {
        owner->setStatusText (TRANS ("Demonstration Ready"), juce::dontSendNotification, false);
        owner->launchHelpVideoIfAutomatic ("Demo", "demoVidWatched");
        user.setVideoWatched ("demoVidWatched");
    }
    else if (hasDemo)
    {
        player->restartWatcher();
    }

    // The panel is made only here, after a successful start; until then showFinishPanel returns
    // early and isFinished is false.
    finishPanel = std::make_unique<LessonFinishComponent> (owner, *this);
    addChildComponent (*finishPanel);
    // The earlier layout skipped the panel while it was null, so layout runs again to give the
    // panel its bounds.
    resized();
}

//==============================================================================
void LessonComponent::switchView()
{
    auto* synth = challenge->getSynthHost().getSynth();

    // Going to the challenge pauses and hides the player, or hides the notice. It then restores
    // the saved status and the challenge guide, turns MIDI on, and shows the challenge, possibly
    // only after a help video.
    if (currentView == demonstrationView)
    {
        currentView = challengeView;
        if (hasDemo)
        {
            player->pauseVideo();
            player->hidePanel();
        }
        else
        {
            noVidLabel.setVisible (false);
        }

        owner->setStatusText (savedChallengeStatus, juce::dontSendNotification, false);
        owner->setGuideText (challengeGuide);
        if (synth != nullptr)
            synth->midiEnabled.store (true);
        setViewButtonImages();

        auto& user = owner->getUserProfile();
        if (! user.isVideoWatched ("chal1VidWatched") && user.autoLaunchHelpVids)
        {
            // The challenge is shown only when this callback runs; the safe pointer skips it if
            // the screen has been deleted by then.
            owner->launchHelpVideoIfAutomatic ("Chal1", "chal1VidWatched",
                                               [screen = juce::Component::SafePointer<LessonComponent> (this)] {
                                                   if (screen != nullptr)
                                                   {
                                                       screen->showChallenge();
                                                       screen->setKeyboardFocusAllowed (true);
                                                   }
                                               });
            user.setVideoWatched ("chal1VidWatched");
        }
        else
        {
            showChallenge();
        }

        owner->repaintShell();
        return;
    }

    // Going back to the demonstration resets the synth state and held keys, and keeps the
    // challenge's status so it can be restored on return.
    challenge->resetSynthState();
    if (synth != nullptr)
        synth->requestHeldKeyReset();

    currentView = demonstrationView;
    savedChallengeStatus = owner->getStatusText();
    challenge->stopPlayback();
    // Shortcuts turned off here are turned on again in showChallenge.
    challenge->disableShortcuts();
    challenge->setVisible (false);

    if (hasDemo)
    {
        player->allowVideoWindow();
        player->setVisible (true);
        owner->setStatusText (TRANS ("Demonstration Stopped"), juce::dontSendNotification, false);
    }
    else
    {
        noVidLabel.setVisible (true);
        owner->setStatusText (TRANS ("No Demonstration"), juce::dontSendNotification, false);
    }

    owner->setGuideText (demonstrationGuide);
    if (synth != nullptr)
        synth->midiEnabled.store (false);
    setViewButtonImages();
    repaint();
    owner->repaintShell();
}

void LessonComponent::setViewButtonImages()
{
    const bool challengeShown = currentView == challengeView;
    MyImageButton::assignImages (chalButton, challengeShown ? chalSelectedImage : chalImage,
                                 challengeShown ? chalSelectedDownImage : chalDownImage);
    MyImageButton::assignImages (vidButton, challengeShown ? vidImage : vidSelectedImage,
                                 challengeShown ? vidDownImage : vidSelectedDownImage);
}

void LessonComponent::showChallenge()
{
    challenge->setVisible (true);
    repaint();
    challenge->enableShortcuts();
    challenge->askResume();
}

void LessonComponent::setDemonstrationGuide (const juce::String& text)
{
    demonstrationGuide = text;
    owner->setGuideText (text);
}

void LessonComponent::setChallengeGuide (const juce::String& text)
{
    challengeGuide = text;
    owner->setGuideText (text);
}

void LessonComponent::showFinishPanel (int stars)
{
    // Nothing happens before start() has built the panel; otherwise the lesson is no longer in
    // progress and the panel is brought in front of both views.
    if (finishPanel == nullptr)
        return;

    finishPanel->setStars (stars);
    owner->setLessonInProgress (false);
    finishPanel->setVisible (true);
    finishPanel->toFront (false);
    owner->setGuideText ({});
}

//==============================================================================
void LessonComponent::pauseMedia()
{
    // In the demonstration view only the video is paused; in the challenge view the sequence stops
    // and keyboard focus is withheld.
    if (currentView == demonstrationView)
    {
        player->pauseVideo();
        return;
    }

    challenge->stopSequence();
    challenge->setKeyboardFocusAllowed (false);
}

bool LessonComponent::isFinished()
{
    // True only once showFinishPanel has made the panel visible.
    return finishPanel != nullptr && finishPanel->isVisible();
}

void LessonComponent::setKeyboardFocusAllowed (bool allowed)
{
    challenge->setKeyboardFocusAllowed (allowed);
}

void LessonComponent::focusKeyboard()
{
    challenge->getSynthHost().focusKeyboardIfAllowed();
}

void LessonComponent::audioDeviceChanged()
{
    challenge->getSynthHost().resendAllParameters();
    player->routeAudioToSynthDevice();
}

void LessonComponent::loadPreset()
{
    if (auto* presets = challenge->getSynthHost().getPresetHandler())
        presets->browseForPreset();
}

void LessonComponent::getScoreReport (juce::String& patchFile, juce::String& submittedFile, float& percent)
{
    challenge->getScoreReport (patchFile, submittedFile, percent);
}

bool LessonComponent::hasProgressToSave()
{
    return challenge->hasStarted();
}

//==============================================================================
void LessonComponent::buttonClicked (juce::Button* button)
{
    if (button == &vidButton || button == &chalButton)
    {
        // A click on the button of the view already shown does nothing.
        const int asked = button == &vidButton ? demonstrationView : challengeView;
        if (asked != currentView)
            switchView();
        return;
    }

    if (button == &xButton)
    {
        // The video is paused before the confirmation, and nothing here resumes it if the user
        // stays.
        if (hasDemo)
            player->pauseVideo();
        owner->confirmLeaveModule ("Are you sure you want to exit the current lesson?", true, true);
    }
}

void LessonComponent::paintHeaderStrip (juce::Graphics& g, int width)
{
    // The lesson's name in light grey needs a dark strip behind it.
    g.setColour (kHeaderStripColour);
    g.fillRect (0, 0, width, kHeaderStripHeight);
}

void LessonComponent::paint (juce::Graphics& g)
{
    paintHeaderStrip (g, getWidth());
}

void LessonComponent::resized()
{
    // Player and challenge take the same area, starting just below the 36-pixel header strip.
    player->setBounds (4, 36, 645, 527);
    challenge->setBounds (4, 36, 645, 527);
    noVidLabel.setBounds (130, 155, 400, 200);
    lessonLabel.setBounds (42, 4, 376, 28);
    chalButton.setBounds (539, 3, 108, 35);
    vidButton.setBounds (427, 3, 108, 35);
    xButton.setBounds (5, 2, 30, 31);
    // The panel is null until start(), and covers the whole screen once made.
    if (finishPanel != nullptr)
        finishPanel->setBounds (getLocalBounds());
}
