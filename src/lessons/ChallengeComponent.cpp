/*  The challenge view itself: its children and layout, the set-up that waits
    for the synthesizer and reads the challenge, the buttons and keys, and the
    small services the other parts share. The flow, the progress record and
    the responses have files of their own (ChallengeComponentFlow,
    ChallengeComponentProgress, ChallengeComponentResponses). Message thread only.
*/

#include "lessons/ChallengeComponent.h"

#include "controls/SupportContact.h"
#include "gui/ShellImages.h"
#include "lessons/ChallengeScoring.h"
#include "lessons/FavoriteWindow.h"
#include "lessons/LeaveWithError.h"
#include "lessons/LessonComponent.h"
#include "media/ScreenHost.h"
#include "users/UserProfile.h"

namespace
{
// Colour of a caption's text while it is being edited, given to both captions below.
const juce::Colour kEditingTextColour (0xffd8d8d8);
// The framework's usual gap before the caption, none after it: the caption's longer Spanish
// word then fits beside its key.
const juce::BorderSize<int> kCaptionBorder (1, 5, 1, 0);
} // namespace

// Builds the sound player, the synthesizer host and the children, then polls on setUpTimer every
// kSetUpPollMs (60 ms) until the engine is ready. Until timerCallback has run setUp, the grader,
// the cover and the challenge definition do not exist.
ChallengeComponent::ChallengeComponent (ScreenHost& ownerToUse)
    : owner (ownerToUse), seedSource (ChallengeScoring::timeSeed)
{
    // The player is ours, not the mixer's: it leaves the mixer before it is deleted with us.
    responsePlayer = std::make_unique<ResponseSoundPlayer> (owner.getMixer(), getResponseSoundFiles());

    synthHost = std::make_unique<SynthHostComponent> (&owner, false);
    addAndMakeVisible (*synthHost);
    // Registering this as the play button host lets the host call updatePlayButtons and
    // setPlayButtonsPlaying; the destructor clears it again.
    synthHost->playButtonHost = this;

    // Images are loaded first because createChildren assigns them to the buttons.
    loadImages();
    createChildren();
    startTimer (setUpTimer, kSetUpPollMs);
}

// Teardown order: the timers and any pending async update are cancelled so no callback reaches a
// half-destroyed view. The host's pointer back to this is cleared. The player, grader and cover
// are then released while the synthesizer host and every button still exist.
ChallengeComponent::~ChallengeComponent()
{
    // Timer ids run from 0 (setUpTimer) to 6 (switchWaitTimer) without gaps, so this loop stops
    // all seven.
    for (int id = setUpTimer; id <= switchWaitTimer; ++id)
        stopTimer (id);
    cancelPendingUpdate();

    synthHost->playButtonHost = nullptr;
    responsePlayer.reset();
    grader.reset();
    cover.reset();
}

//==============================================================================
void ChallengeComponent::loadImages()
{
    const auto load = [] (const char* name) { return loadShellImage (name); };
    // Each name is an image resource for loadShellImage; each normal/down pair is later handed to
    // MyImageButton::assignImages.
    resetImage = load ("lessons_reset_small_normal_png");
    resetDownImage = load ("lessons_reset_small_down_png");
    tryAgainImage = load ("lessons_try_again_normal_png");
    tryAgainDownImage = load ("lessons_try_again_down_png");
    startImage = load ("lessons_start_normal_png");
    startDownImage = load ("lessons_start_down_png");
    nextImage = load ("lessons_next_normal_png");
    nextDownImage = load ("lessons_next_down_png");
    submitImage = load ("lessons_submit_normal_png");
    submitDownImage = load ("lessons_submit_down_png");
    finishImage = load ("lessons_finish_normal_png");
    finishDownImage = load ("lessons_finish_down_png");
    myPatchImage = load ("lessons_my_patch_normal_png");
    myPatchDownImage = load ("lessons_my_patch_down_png");
    myPatchSelectedImage = load ("lessons_my_patch_selected_normal_png");
    myPatchSelectedDownImage = load ("lessons_my_patch_selected_down_png");
    hiddenPatchImage = load ("lessons_hidden_patch_normal_png");
    hiddenPatchDownImage = load ("lessons_hidden_patch_down_png");
    hiddenPatchSelectedImage = load ("lessons_hidden_patch_selected_normal_png");
    hiddenPatchSelectedDownImage = load ("lessons_hidden_patch_selected_down_png");
    hintImage = load ("lessons_hint_small_normal_png");
    hintDownImage = load ("lessons_hint_small_down_png");
    favImage = load ("lessons_fav_small_normal_png");
    favDownImage = load ("lessons_fav_small_down_png");
}

// Creates the buttons in their state before set-up. HINT is hidden and disabled, and TRY AGAIN is
// hidden. NEXT shows the START images but stays disabled until loadChallengeFile enables it, and
// both patch buttons wait for startChallenge.
void ChallengeComponent::createChildren()
{
    playButton.addListener (this);
    addAndMakeVisible (playButton);

    // A hidden button is still added as a child, so setVisible can show it later.
    const auto addImageButton = [this] (MyImageButton& button, const juce::Image& normal, const juce::Image& down,
                                        bool visible, bool enabled) {
        MyImageButton::assignImages (button, normal, down);
        button.addListener (this);
        button.setEnabled (enabled);
        if (visible)
            addAndMakeVisible (button);
        else
            addChildComponent (button);
    };

    addImageButton (resetButton, resetImage, resetDownImage, true, true);
    addImageButton (hintButton, hintImage, hintDownImage, false, false);
    addImageButton (favButton, favImage, favDownImage, true, true);
    addImageButton (tryAgainButton, tryAgainImage, tryAgainDownImage, false, true);
    addImageButton (nextButton, startImage, startDownImage, true, false);
    addImageButton (myPatchButton, myPatchImage, myPatchDownImage, true, false);
    addImageButton (hiddenPatchButton, hiddenPatchImage, hiddenPatchDownImage, true, false);
    // Sharing radio group 1 makes MY PATCH and HIDDEN PATCH exclusive: turning one on turns the
    // other off.
    myPatchButton.setRadioGroupId (1);
    hiddenPatchButton.setRadioGroupId (1);

    // Clicking these buttons leaves keyboard focus where it was.
    for (auto* button : std::initializer_list<juce::Button*> { &hintButton, &tryAgainButton, &nextButton,
                                                              &myPatchButton, &hiddenPatchButton, &metroButton,
                                                              &LoopButton })
        button->setMouseClickGrabsKeyboardFocus (false);

    // The metronome starts off; loadChallengeFile clicks it on when the challenge asks for it.
    metroButton.showOffImage();
    metroButton.setToggleState (false, juce::dontSendNotification);
    metroButton.addListener (this);
    addAndMakeVisible (metroButton);

    // LOOP shows its on image only until setUp, which either clicks it to restore a saved on state
    // or shows it off.
    LoopButton.showOnImage();
    LoopButton.addListener (this);
    addAndMakeVisible (LoopButton);

    loopLabel.setText (TRANS ("LOOP"), juce::dontSendNotification);
    metroLabel.setText (TRANS ("CLICK"), juce::dontSendNotification);
    // Both captions get the same style: 9-point Arial, the border above, and black text on a
    // transparent background.
    for (auto* label : { &loopLabel, &metroLabel })
    {
        label->setFont (juce::Font ("Arial", 9.0f, juce::Font::plain));
        label->setBorderSize (kCaptionBorder);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setColour (juce::TextEditor::textColourId, kEditingTextColour);
        addAndMakeVisible (*label);
    }
}

// Fixed pixel layout for a view 645 pixels wide. The cover spans the synthesizer's top 377 pixels,
// and the input blocker spans the whole view so it catches every click while a step or switch
// runs.
void ChallengeComponent::resized()
{
    synthHost->setBounds (0, 1, 645, 454);
    // The cover exists only after setUp, which calls resized again so that it gets these bounds.
    if (cover != nullptr)
        cover->setBounds (0, synthHost->getY(), 645, 377);
    // RESET and FAV stacked between the keyboard strip and the screen's frame, each whole:
    // FAV's bottom edge stays clear of the frame below it.
    resetButton.setBounds (7, 458, 57, 32);
    hintButton.setBounds (480, 484, 57, 32);
    favButton.setBounds (7, 490, 57, 32);
    playButton.setBounds (271, 480, 105, 44);
    // LOOP and CLICK take their size from their off image, with their captions 12 pixels to the
    // right.
    LoopButton.setBounds (387, 482, LoopButton.offImage.getWidth(), LoopButton.offImage.getHeight());
    loopLabel.setBounds (399, 481, 34, 18);
    tryAgainButton.setBounds (465, 480, 85, 44);
    nextButton.setBounds (552, 480, 85, 44);
    myPatchButton.setBounds (77, 480, 85, 45);
    hiddenPatchButton.setBounds (165, 480, 85, 45);
    inputBlocker.setBounds (getLocalBounds());
    metroButton.setBounds (387, 502, metroButton.offImage.getWidth(), metroButton.offImage.getHeight());
    metroLabel.setBounds (399, 501, 34, 18);
}

// Searches the ten buttons linearly for the name given at construction, such as "nextButton", and
// returns nullptr when none matches.
juce::Button* ChallengeComponent::findButton (const juce::String& name)
{
    for (auto* button : std::initializer_list<juce::Button*> { &playButton, &resetButton, &hintButton, &favButton,
                                                              &tryAgainButton, &nextButton, &myPatchButton,
                                                              &hiddenPatchButton, &metroButton, &LoopButton })
        if (button->getName() == name)
            return button;
    return nullptr;
}

//==============================================================================
// Set-up: waits for the synthesizer, then reads the challenge.

void ChallengeComponent::setUp()
{
    // Runs once, from the set-up poll. If the panel or the preset handler is still missing, set-up
    // ends here and loaded stays false.
    synthHost->createSynthComponent();
    auto* synthPanel = panel();
    if (synthPanel == nullptr || synthHost->getPresetHandler() == nullptr)
        return;

    // The grader needs the panel and the preset handler, hence the check above. loadChallengeFile
    // uses it for the combo options and the primary parameters, so it must be built first.
    grader = std::make_unique<PanelPatchGrader> (*synthPanel, *synthHost->getPresetHandler(), owner.getDialogs(), *this);

    // The cover and the blocker start hidden. The blocker stays on top, so once updateInputBlock
    // shows it, it lies over every other child.
    cover = std::make_unique<HiddenPatchCoverComponent>();
    addChildComponent (*cover);

    inputBlocker.setMouseCursor (juce::MouseCursor::WaitCursor);
    addChildComponent (inputBlocker);
    inputBlocker.setAlwaysOnTop (true);
    // Calling resized again gives the newly created cover and blocker their bounds.
    resized();

    // A saved loop setting is restored with a real click, so buttonClicked also updates the image,
    // the profile and the engine. Any other value, or none, just shows LOOP off.
    const auto* props = profile().getProps();
    if (props != nullptr && props->getStringAttribute ("isLoopEnabled") == "true")
        LoopButton.triggerClick();
    else
        LoopButton.showOffImage();

    // A corrupt file has already left the screen with an error, so loaded stays false.
    if (! loadChallengeFile())
        return;

    // HINT appears only for a group challenge.
    hintButton.setVisible (definition->isGroup);
    loaded = true;
    synthHost->resetSynth (false);
}

bool ChallengeComponent::loadChallengeFile()
{
    // read returns nullptr for a file it cannot use; that case is reported and the screen is left.
    definition = ChallengeDefinition::read (owner.getCurrentLessonIndexFile());
    if (definition == nullptr)
    {
        leaveScreenWithError (owner, *this, "The Challenge file is corrupt");
        return false;
    }

    // The control sheet shapes the panel's combo boxes, together with the grader's flags, and the
    // keyboard strip's features.
    const auto& sheet = definition->getControlSheet();
    panel()->buildComboBoxOptions (&sheet, grader->getGradeFlags());
    if (auto* strip = synthHost->getControllerComponent())
        strip->applyLessonFeatures (&sheet);

    // Example: with 4 patches, ChallengeScoring gives a play order for 4, and bestStars holds
    // exactly 4 zeros, because clearQuick empties it before insertMultiple adds patchCount
    // entries.
    patchCount = definition->getPatchCount();
    playOrder = ChallengeScoring::shuffledPlayOrder (patchCount, seedSource());
    currentPosition = 0;
    bestStars.clearQuick();
    bestStars.insertMultiple (0, 0.0f, patchCount);

    // A custom reset starts with the reset file at index 0; loadPatch later moves to each patch's
    // own file when the definition lists them.
    if (definition->customReset)
        synthHost->getPresetHandler()->setResetFile (definition->getResetFile (0).getFullPathName());

    // The metronome starts off, so one click turns it on through buttonClicked.
    if (definition->metronomeOn)
        metroButton.triggerClick();

    for (const auto& id : definition->primaryIds)
        grader->addPrimaryParameter (id);

    // The clip at position 0 is loaded now so PLAY works before the challenge starts.
    loadPatchMidi (false);
    nextButton.setEnabled (true);
    return true;
}

//==============================================================================
// Buttons, keys and help videos

void ChallengeComponent::buttonClicked (juce::Button* button)
{
    // source is null until the engine exists; every branch that uses it checks first.
    auto* source = synthHost->getSynthAudioSource();

    // The patch buttons go through switchPatch with the cover shown, so nothing changes until the
    // voices are silent.
    if (button == &myPatchButton)
        switchPatch (0, true);
    else if (button == &hiddenPatchButton)
        switchPatch (1, true);
    else if (button == &resetButton)
        synthHost->resetSynth (true);
    else if (button == &playButton)
    {
        // PLAY, NEXT and TRY AGAIN do nothing while a step or a switch blocks input; the other
        // buttons are not gated here.
        if (acceptingInput && source != nullptr)
            source->togglePlayback (true, true);
    }
    else if (button == &LoopButton)
    {
        // The toggle state left by the click drives the image, the saved setting and the engine's
        // atomic loop flag; the engine is skipped while it does not exist.
        const bool on = LoopButton.getToggleState();
        on ? LoopButton.showOnImage() : LoopButton.showOffImage();
        profile().setLoopEnabled (on);
        if (source != nullptr)
            source->loopPlayback.store (on);
    }
    else if (button == &metroButton)
    {
        const bool on = metroButton.getToggleState();
        on ? metroButton.showOnImage() : metroButton.showOffImage();
        if (source != nullptr)
            source->metronome.clickEnabled.store (on);
    }
    else if (button == &nextButton)
    {
        if (acceptingInput)
            nextButtonClicked();
    }
    else if (button == &tryAgainButton)
    {
        if (acceptingInput)
            tryAgainButtonClicked();
    }
    else if (button == &hintButton)
    {
        // HINT has the panel compare every control with the target through the grader, then logs
        // the current position.
        panel()->compareAllWithTarget (*grader);
        juce::StringPairArray details;
        details.set ("patchNumber", juce::String (currentPosition));
        logEvent ("hint", details);
    }
    else if (button == &favButton)
    {
        // The synthesizer host gives up keyboard focus while the favourite is saved, then gets it
        // back.
        setKeyboardFocusAllowed (false);
        FavoriteWindow::saveFavorite (*synthHost, owner.getDialogs());
        setKeyboardFocusAllowed (true);
    }
}

// Voices and effects are cleared and input is blocked before anything else; what follows depends
// on nextMode.
void ChallengeComponent::nextButtonClicked()
{
    resetSynthState();
    stepRunning = true;
    updateInputBlock();
    stopSequence();

    auto& user = profile();

    if (nextMode == startMode)
    {
        beginStep (startStepTimer, TRANS ("Loading"));
    }
    else if (nextMode == submitMode)
    {
        // A submission goes straight to checking once the help video has been seen or auto-launch
        // is off. Otherwise handleAsyncUpdate shows the video first and checks from its callback.
        if (user.isVideoWatched ("chal2VidWatched") || ! user.autoLaunchHelpVids)
            startChecking();
        else
            triggerAsyncUpdate();
    }
    else
    {
        responsePlayer->stop();
        hideHeaderStars();

        // The finish path is taken at the last position outside the retry pass. With 3 patches,
        // position 2 gives 2 + 1 >= 3; if retrying is set, the next step loads a retry instead.
        if (currentPosition + 1 >= patchCount && ! retrying)
        {
            if (user.isVideoWatched ("finishVidWatched") || ! user.autoLaunchHelpVids)
                startFinishing();
            else
                triggerAsyncUpdate();
        }
        else
        {
            beginStep (nextStepTimer, TRANS ("Loading"));
        }
    }
}

// Reloads the same patch through the try-again step, after the same blocking and stopping as NEXT.
void ChallengeComponent::tryAgainButtonClicked()
{
    stepRunning = true;
    updateInputBlock();
    stopSequence();
    resetSynthState();
    responsePlayer->stop();
    hideHeaderStars();
    beginStep (tryAgainStepTimer, TRANS ("Loading"));
}

// Runs after the current message, for the two paths that first show a help video; nextMode tells
// them apart. The callback holds a SafePointer, so it does nothing if the view is gone by then.
// The video is marked watched right after it is launched.
void ChallengeComponent::handleAsyncUpdate()
{
    auto& user = profile();

    if (nextMode == submitMode)
    {
        owner.launchHelpVideoIfAutomatic ("Chal2", "chal2VidWatched",
                                          [challenge = juce::Component::SafePointer<ChallengeComponent> (this)] {
                                              if (challenge != nullptr)
                                                  challenge->startChecking();
                                          });
        user.setVideoWatched ("chal2VidWatched");
    }
    else
    {
        owner.launchHelpVideoIfAutomatic ("Finish", "finishVidWatched",
                                          [challenge = juce::Component::SafePointer<ChallengeComponent> (this)] {
                                              if (challenge != nullptr)
                                                  challenge->startFinishing();
                                          });
        user.setVideoWatched ("finishVidWatched");
    }
}

// Space plays, the right arrow clicks NEXT and 'c' clicks LOOP. shortcutsActive also enables the
// 'x' key in keyPressed.
void ChallengeComponent::enableShortcuts()
{
    playButton.addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));
    nextButton.addShortcut (juce::KeyPress (juce::KeyPress::rightKey));
    LoopButton.addShortcut (juce::KeyPress ('c'));
    shortcutsActive = true;
}

void ChallengeComponent::disableShortcuts()
{
    playButton.clearShortcuts();
    nextButton.clearShortcuts();
    LoopButton.clearShortcuts();
    shortcutsActive = false;
}

bool ChallengeComponent::keyPressed (const juce::KeyPress& key)
{
    // The keyboard strip sees every key first. Its answer is returned unless the key is an active
    // 'x'.
    bool used = false;
    if (auto* strip = synthHost->getControllerComponent())
        used = strip->keyPressed (key);

    // While HIDDEN PATCH is enabled and on screen, 'x' flips between the patches: it clicks MY
    // PATCH from the hidden patch and HIDDEN PATCH otherwise, and always consumes the key.
    if (shortcutsActive && key == juce::KeyPress ('x') && hiddenPatchButton.isEnabled() && hiddenPatchButton.isShowing())
    {
        auto* synthPanel = panel();
        if (synthPanel != nullptr && synthPanel->isShowingHiddenPatch())
            myPatchButton.triggerClick();
        else
            hiddenPatchButton.triggerClick();
        return true;
    }

    return used;
}

//==============================================================================
// Small services

void ChallengeComponent::setKeyboardFocusAllowed (bool allowed)
{
    synthHost->setKeyboardWantsFocus (allowed);
}

void ChallengeComponent::resetSynthState()
{
    // Does nothing while the engine does not exist.
    if (auto* source = synthHost->getSynthAudioSource())
    {
        source->stopAllVoicesQuickly();
        source->getSynth().requestDelayClear();
        source->getSynth().requestReverbReset();
    }
}

void ChallengeComponent::stopSequence()
{
    // Stops a running clip directly in the engine, without the PLAY button or its input check.
    if (playButton.playing)
        if (auto* source = synthHost->getSynthAudioSource())
            source->togglePlayback (true, true);
}

void ChallengeComponent::stopPlayback()
{
    // Also stops the response sound. The clip is stopped with a PLAY click, which goes through
    // buttonClicked and toggles only while input is accepted.
    responsePlayer->stop();
    if (playButton.playing)
        playButton.triggerClick();
}

void ChallengeComponent::getScoreReport (juce::String& patchFile, juce::String& submittedFile, float& percent) const
{
    patchFile = currentPatchFile;
    submittedFile = submittedPatchFile;
    // Example: a last match of 0.82 reports 82 percent, with the files of the patch in hand and of
    // the last submission.
    percent = lastMatch * 100.0f;
}

void ChallengeComponent::updatePlayButtons (bool showPlay)
{
    playButton.updatePlayImage (showPlay);
}

void ChallengeComponent::setPlayButtonsPlaying (bool playing)
{
    // Only records the flag; stopSequence and switchPatch read it to tell whether a clip is
    // running.
    playButton.playing = playing;
}

void ChallengeComponent::markControlForGrading (int parameterIndex, int mark)
{
    // Any mark other than right is shown as wrong.
    panel()->markControl (parameterIndex, mark == GradingMarksTarget::right);
}

void ChallengeComponent::lockControlForGrading (int parameterIndex)
{
    panel()->lockControl (parameterIndex);
    // controlsLocked tells clearGradingState to unlock every control later.
    controlsLocked = true;
}

void ChallengeComponent::setNextButtonImages (const juce::Image& normal, const juce::Image& down)
{
    MyImageButton::assignImages (nextButton, normal, down);
}

void ChallengeComponent::logEvent (const juce::String& name, const juce::StringPairArray& details)
{
    owner.logLessonEvent (name, details);
}

LessonComponent* ChallengeComponent::findLesson()
{
    // Returns nullptr when the view is not inside a LessonComponent; callers check.
    return findParentComponentOfClass<LessonComponent>();
}

UserProfile& ChallengeComponent::profile()
{
    return owner.getUserProfile();
}
