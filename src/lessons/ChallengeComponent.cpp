#include "lessons/ChallengeComponent.h"

#include "controls/ShellImages.h"
#include "controls/SupportContact.h"
#include "lessons/ChallengeProgress.h"
#include "lessons/ChallengeScoring.h"
#include "lessons/FavoriteWindow.h"
#include "lessons/LeaveWithError.h"
#include "lessons/LessonComponent.h"
#include "lessons/MidiClip.h"
#include "media/ScreenHost.h"
#include "synthpanel/PresetFile.h"
#include "users/ShellState.h"
#include "users/UserProfile.h"

namespace
{
const char* const kResponseFiles[] = { "Response0Stars.mp3", "Response1Star.mp3", "Response2Stars.mp3",
                                       "Response3Stars.mp3" };
constexpr double kStepGrowth = 0.3;
constexpr double kStepSlowing = 0.715;
const juce::Colour kEditingTextColour (0xffd8d8d8);

const juce::String kSubmitGuide ("Program your patch to match the hidden patch, and click \"Submit\".");

juce::Array<juce::File> responseSoundFiles()
{
    juce::Array<juce::File> files;
    for (auto* name : kResponseFiles)
        files.add (juce::File (gAudioResourcesPath + name));
    return files;
}

juce::String fileNamePart (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
}
} // namespace

ChallengeComponent::ChallengeComponent (ScreenHost& ownerToUse)
    : owner (ownerToUse), seedSource (ChallengeScoring::timeSeed)
{
    // The player is ours, not the mixer's: it leaves the mixer before it is deleted with us.
    responsePlayer = std::make_unique<ResponseSoundPlayer> (owner.getMixer(), responseSoundFiles());

    synthHost = std::make_unique<SynthHostComponent> (&owner, false);
    addAndMakeVisible (*synthHost);
    synthHost->playButtonHost = this;

    loadImages();
    createChildren();
    startTimer (setUpTimer, kSetUpPollMs);
}

ChallengeComponent::~ChallengeComponent()
{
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

void ChallengeComponent::createChildren()
{
    playButton.addListener (this);
    addAndMakeVisible (playButton);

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
    myPatchButton.setRadioGroupId (1);
    hiddenPatchButton.setRadioGroupId (1);

    for (auto* button : std::initializer_list<juce::Button*> { &hintButton, &tryAgainButton, &nextButton,
                                                              &myPatchButton, &hiddenPatchButton, &metroButton,
                                                              &LoopButton })
        button->setMouseClickGrabsKeyboardFocus (false);

    metroButton.showOffImage();
    metroButton.setToggleState (false, juce::dontSendNotification);
    metroButton.addListener (this);
    addAndMakeVisible (metroButton);

    LoopButton.showOnImage();
    LoopButton.addListener (this);
    addAndMakeVisible (LoopButton);

    for (auto* label : { &loopLabel, &metroLabel })
    {
        label->setFont (juce::Font ("Arial", 9.0f, juce::Font::plain));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setColour (juce::TextEditor::textColourId, kEditingTextColour);
        addAndMakeVisible (*label);
    }
}

void ChallengeComponent::resized()
{
    synthHost->setBounds (0, 1, 645, 454);
    if (cover != nullptr)
        cover->setBounds (0, synthHost->getY(), 645, 377);
    resetButton.setBounds (7, 467, 57, 32);
    hintButton.setBounds (480, 484, 57, 32);
    favButton.setBounds (7, 495, 57, 32);
    playButton.setBounds (271, 480, 105, 44);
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
    synthHost->createSynthComponent();
    auto* synthPanel = panel();
    if (synthPanel == nullptr || synthHost->getPresetHandler() == nullptr)
        return;

    grader = std::make_unique<PanelPatchGrader> (*synthPanel, *synthHost->getPresetHandler(), owner.getDialogs(), *this);

    cover = std::make_unique<HiddenPatchCoverComponent>();
    addChildComponent (*cover);

    inputBlocker.setMouseCursor (juce::MouseCursor::WaitCursor);
    addChildComponent (inputBlocker);
    inputBlocker.setAlwaysOnTop (true);
    resized();

    const auto* props = profile().getProps();
    if (props != nullptr && props->getStringAttribute ("isLoopEnabled") == "true")
        LoopButton.triggerClick();
    else
        LoopButton.showOffImage();

    if (! loadChallengeFile())
        return;

    hintButton.setVisible (definition->isGroup);
    loaded = true;
    synthHost->resetSynth (false);
}

bool ChallengeComponent::loadChallengeFile()
{
    definition = ChallengeDefinition::read (owner.getCurrentLessonIndexFile());
    if (definition == nullptr)
    {
        leaveScreenWithError (owner, *this, "The Challenge file is corrupt");
        return false;
    }

    const auto& sheet = definition->getControlSheet();
    panel()->buildComboBoxOptions (&sheet, grader->getGradeFlags());
    if (auto* strip = synthHost->getControllerComponent())
        strip->applyLessonFeatures (&sheet);

    patchCount = definition->getPatchCount();
    playOrder = ChallengeScoring::shuffledPlayOrder (patchCount, seedSource());
    currentPosition = 0;
    bestStars.clearQuick();
    bestStars.insertMultiple (0, 0.0f, patchCount);

    if (definition->customReset)
        synthHost->getPresetHandler()->setResetFile (definition->getResetFile (0).getFullPathName());

    if (definition->metronomeOn)
        metroButton.triggerClick();

    for (const auto& id : definition->primaryIds)
        grader->addPrimaryParameter (id);

    loadPatchMidi (false);
    nextButton.setEnabled (true);
    return true;
}

//==============================================================================
// Timers

void ChallengeComponent::timerCallback (int timerID)
{
    switch (timerID)
    {
        case setUpTimer:
            if (synthHost->isSourceReady())
            {
                stopTimer (setUpTimer);
                setUp();
            }
            break;

        case autoPlayTimer:
            stopTimer (autoPlayTimer);
            if (profile().isAutoPlayEnabled())
                playButton.triggerClick();
            break;

        case switchWaitTimer:
        {
            auto* source = synthHost->getSynthAudioSource();
            if (source == nullptr || ! source->isAnyVoiceActive() || ++switchPolls >= kMaximumSwitchPolls)
            {
                stopTimer (switchWaitTimer);
                completeSwitch();
            }
            break;
        }

        default:
            runStep (timerID);
            break;
    }
}

void ChallengeComponent::runStep (int timerID)
{
    owner.setStatusText (owner.getStatusText() + ">", juce::sendNotification, false);
    stepProgress += kStepGrowth * stepIncrement;
    stepIncrement *= kStepSlowing;

    if (stepProgress <= 1.0)
        return;

    stopTimer (timerID);
    stepProgress = 0.0;
    stepIncrement = 1.0;
    if (auto* synthPanel = panel())
        synthPanel->clearMarks();

    // A job may start the next step itself (a skipped patch); it then blocks input again.
    stepRunning = false;

    switch (timerID)
    {
        case startStepTimer:    startChallenge(); break;
        case checkStepTimer:    checkSubmittedPatch(); break;
        case nextStepTimer:     moveToNextPatch(); break;
        case tryAgainStepTimer: tryPatchAgain(); break;
        default: break;
    }

    updateInputBlock();
}

void ChallengeComponent::beginStep (int timerID, const juce::String& status)
{
    stepRunning = true;
    updateInputBlock();
    setStatus (status);
    startTimer (timerID, kStepTickMs);
}

void ChallengeComponent::updateInputBlock()
{
    const bool blocked = stepRunning || switchPending;
    acceptingInput = ! blocked;
    inputBlocker.setVisible (blocked);
    if (blocked)
        inputBlocker.toFront (false);
}

//==============================================================================
// Steps

void ChallengeComponent::startChallenge()
{
    synthHost->resetSynth (false);
    hiddenPatchButton.setEnabled (true);
    myPatchButton.setEnabled (true);

    juce::StringPairArray details;
    details.set ("presets", juce::String (currentPosition));
    logEvent ("challengeStart", details);

    loadPatch (false);

    if (auto* lesson = findLesson())
    {
        lesson->setDemonstrationGuide (TRANS ("Once you've finished viewing the Demonstration, click the \"Challenge\" "
                                              "button near the top right of the screen to continue the Challenge."));
        lesson->setChallengeGuide (TRANS (kSubmitGuide));
    }

    setNextButtonImages (submitImage, submitDownImage);
    nextMode = submitMode;

    if (definition->disableControls)
        panel()->applyLessonFeatureLocks (&definition->getControlSheet());
}

void ChallengeComponent::checkSubmittedPatch()
{
    hintButton.setVisible (false);
    scorePatch();
    saveProgress();

    if (currentPosition < patchCount && (definition->isGroup || profile().isTryAgainEnabled()))
        tryAgainButton.setVisible (true);

    owner.setSendScoreEnabled (true);

    panel()->saveUserPreset (submittedPatchFile);
}

void ChallengeComponent::clearGradingState()
{
    owner.setSendScoreEnabled (false);

    panel()->compareMode = false;
    panel()->clearMarks();

    if (controlsLocked)
    {
        panel()->unlockAllControls();
        controlsLocked = false;
    }

    setNextButtonImages (submitImage, submitDownImage);
    nextMode = submitMode;
    tryAgainButton.setVisible (false);
    if (definition->isGroup)
        hintButton.setVisible (true);
}

void ChallengeComponent::moveToNextPatch()
{
    clearGradingState();
    ++currentPosition;

    if (currentPosition < patchCount)
    {
        loadPatch (false);
        setChallengeGuide (TRANS (kSubmitGuide));
    }
    else if (retrying)
    {
        loadPatch (false);
        setChallengeGuide (TRANS ("One more chance. Program your patch to match the hidden patch, and click \"Submit\"."));
    }
    else
    {
        finishChallenge();
        setChallengeGuide ({});
    }
}

void ChallengeComponent::tryPatchAgain()
{
    clearGradingState();
    cover->setHighlighted (true);
    loadPatch (true);
    setChallengeGuide (TRANS (kSubmitGuide));
}

void ChallengeComponent::startChecking()
{
    beginStep (checkStepTimer, TRANS ("Checking"));
}

void ChallengeComponent::startFinishing()
{
    beginStep (nextStepTimer, TRANS ("Finishing"));
}

//==============================================================================
// Patches

int ChallengeComponent::getSlot() const
{
    if (currentPosition < patchCount)
        return currentPosition;
    if (retrying && ! retryList.isEmpty())
        return retryList.getFirst();
    return 0;
}

int ChallengeComponent::getFileIndex (bool tryAgain) const
{
    if (retrying && ! tryAgain && ! retryList.isEmpty())
        return playOrder[retryList.getFirst()];
    return playOrder[juce::jmin (currentPosition, patchCount - 1)];
}

void ChallengeComponent::loadPatch (bool tryAgain)
{
    cover->setHighlighted (true);
    cover->setVisible (true);

    if (retrying && ! tryAgain && ! retryList.isEmpty())
        setStatus (TRANS ("RETRY PATCH ") + juce::String (retryList.getFirst() + 1));
    else
        setStatus (TRANS ("PATCH ") + juce::String (currentPosition + 1) + TRANS (" OF ") + juce::String (patchCount));

    const int fileIndex = getFileIndex (tryAgain);
    const auto patchFile = definition->getPatchFile (fileIndex);
    currentPatchFile = patchFile.getFullPathName();

    if (! patchFile.existsAsFile() || PresetFile::read (patchFile) == nullptr)
    {
        skipPatch (! patchFile.existsAsFile());
        return;
    }

    if (! definition->resetFiles.isEmpty())
        synthHost->getPresetHandler()->setResetFile (definition->getResetFile (fileIndex).getFullPathName());

    loadPatchMidi (tryAgain);

    const bool wasRetry = tryAgain;
    switchPatch (0, false, [this, wasRetry] {
        synthHost->resetSynth (false);
        switchPatch (1, false, [this, wasRetry] {
            panel()->showingHiddenPatch = 1;
            synthHost->getPresetHandler()->loadTargetPreset (currentPatchFile);

            juce::StringPairArray details;
            details.set ("patch", fileNamePart (currentPatchFile));
            details.set ("currentPreset", juce::String (currentPosition + 1));
            details.set ("totalPresets", juce::String (patchCount));
            details.set ("retrying", wasRetry ? "true" : "false");
            logEvent ("patchStart", details);

            startTimer (autoPlayTimer, kStepTickMs);
        });
    });
}

void ChallengeComponent::skipPatch (bool missing)
{
    ShellDialogs::Alert notice;
    notice.title = TRANS ("Uh Oh! Patch ") + fileNamePart (currentPatchFile)
                   + (missing ? TRANS (" is missing") : TRANS (" is corrupt"));
    notice.message = TRANS ("Sorry, but we'll have to skip to the next one.") + "\n" + TRANS (getSupportRequest());
    owner.getDialogs().showAlert (notice);

    // The patch counts one star and is not offered again, so a missing retry cannot repeat forever.
    const int slot = getSlot();
    bestStars.set (slot, 1.0f);
    retryList.removeAllInstancesOf (slot);
    retrying = ! retryList.isEmpty() && currentPosition + 1 >= patchCount;

    beginStep (nextStepTimer, (currentPosition + 1 < patchCount || retrying) ? TRANS ("Loading") : TRANS ("Finishing"));
}

void ChallengeComponent::loadPatchMidi (bool tryAgain)
{
    auto* source = synthHost->getSynthAudioSource();
    if (source == nullptr)
        return;

    const auto clip = definition->getMidiFile (getFileIndex (tryAgain));
    juce::MidiFile midi;

    if (readMidiClip (clip, midi))
    {
        synthHost->loadMidiSequence (midi);
        source->sequenceLoaded.store (true);
        return;
    }

    // A clip that is missing or unreadable leaves play silent for this patch, never the last clip.
    if (source->playing.load())
        source->togglePlayback (true, true);
    source->sequenceLoaded.store (false);

    if (! gScreenLoading)
    {
        ShellDialogs::Alert notice;
        notice.title = TRANS ("Uh Oh! The MIDI for patch ") + fileNamePart (definition->getPatchFile (getFileIndex (tryAgain)).getFullPathName())
                       + TRANS (" is missing");
        notice.message = TRANS ("Playback will be disabled for this Patch.") + "\n" + TRANS (getSupportRequest());
        owner.getDialogs().showAlert (notice);
    }
}

void ChallengeComponent::scorePatch()
{
    auto* synthPanel = panel();
    cover->setHighlighted (false);
    synthPanel->compareMode = true;

    PresetValues user {};
    synthPanel->getCurrentValues (user.data());
    const auto target = synthPanel->targetValues;

    if (synthPanel->showingHiddenPatch == 1)
        myPatchButton.triggerClick();

    lastMatch = grader->gradePatch (target.data(), user.data());
    const int stars = ChallengeScoring::starsForMatch (lastMatch);

    owner.showStarRating (stars);
    setStatus (TRANS (ScreenHost::getStarWord (stars)));
    playResponse (stars);

    const int slot = getSlot();
    bestStars.set (slot, juce::jmax (bestStars[slot], (float) stars));

    juce::StringPairArray details;
    details.set ("patch", fileNamePart (currentPatchFile));
    details.set ("currentPreset", juce::String (currentPosition + 1));
    details.set ("totalPresets", juce::String (patchCount));
    details.set ("patchNumber", juce::String (slot));
    details.set ("score", juce::String (stars));
    logEvent ("patchScore", details);

    if (stars == 0 && ! retrying)
    {
        if (bestStars[slot] <= 0.0f)
            retryList.addIfNotAlreadyThere (slot);
    }
    else
    {
        retryList.removeAllInstancesOf (slot);
    }

    retrying = ! retryList.isEmpty() && currentPosition + 1 >= patchCount;

    if (currentPosition + 1 >= patchCount && ! retrying)
    {
        setChallengeGuide (TRANS ("Check your results, and when ready, click \"Finish\"."));
        setNextButtonImages (finishImage, finishDownImage);
    }
    else
    {
        setChallengeGuide (TRANS ("Check your results, and when ready, click \"Next\"."));
        setNextButtonImages (nextImage, nextDownImage);
    }
    nextMode = nextOrFinishMode;
}

void ChallengeComponent::saveProgress()
{
    if (! g_lessonInProgress || nextMode == startMode)
        return;

    ChallengeProgress progress;
    progress.presetCount = currentPosition + 1;
    progress.isRetrying = retrying;
    progress.playOrder = playOrder;
    progress.retryList = retryList;
    progress.bestStars = bestStars;
    profile().saveLessonProgress (progress.toXml());
}

void ChallengeComponent::finishChallenge()
{
    profile().clearLessonProgress();
    setStatus (TRANS ("Challenge Finished"));

    for (auto* button : std::initializer_list<juce::Button*> { &nextButton, &myPatchButton, &hiddenPatchButton,
                                                              &playButton, &LoopButton, &resetButton })
        button->setEnabled (false);

    float total = 0.0f;
    for (auto stars : bestStars)
        total += stars;
    const int finalStars = ChallengeScoring::finalStars (bestStars);

    juce::StringPairArray details;
    details.set ("totalScore", juce::String (total));
    details.set ("averageScore", juce::String (finalStars));
    logEvent ("challengeFinish", details);

    playResponse (finalStars);

    if (auto* lesson = findLesson())
        lesson->showFinishPanel (finalStars);
}

void ChallengeComponent::restart()
{
    responsePlayer->stop();
    currentPosition = 0;
    retryList.clear();
    retrying = false;
    playOrder = ChallengeScoring::shuffledPlayOrder (patchCount, seedSource());
    bestStars.fill (0.0f);
    nextMode = startMode;
    setNextButtonImages (startImage, startDownImage);
    hideHeaderStars();

    for (auto* button : std::initializer_list<juce::Button*> { &nextButton, &playButton, &LoopButton })
        button->setEnabled (true);
    g_lessonInProgress = true;
    nextButton.triggerClick();
}

void ChallengeComponent::playResponse (int stars)
{
    if (responsePlayer->play (juce::jlimit (0, 3, stars), profile().getResponseVolume()))
        return;

    ShellDialogs::Alert notice;
    notice.title = TRANS ("The audio response file is missing");
    notice.message = TRANS (getSupportRequest());
    owner.getDialogs().showAlert (notice);
}

//==============================================================================
// Resume

void ChallengeComponent::askResume()
{
    if (resumeAsked || ! loaded)
        return;
    resumeAsked = true;

    auto& user = profile();
    const auto* record = user.getLessonProgress();
    if (record == nullptr)
        return;

    auto progress = ChallengeProgress::fromXml (*record, patchCount);
    if (! progress)
    {
        // A record that does not fit this challenge (damaged, or from before a pack update) goes.
        user.clearLessonProgress();
        return;
    }

    synthHost->setKeyboardWantsFocus (false);
    ShellDialogs::Alert question;
    question.title = TRANS ("This challenge was previously ended mid-progress");
    question.message = TRANS ("Would you like to resume from where you left off, or start from the beginning?");
    question.yesWord = "resume";
    question.noWord = "restart";
    question.presetYes = false;
    const bool resume = owner.getDialogs().showAlert (question);
    synthHost->setKeyboardWantsFocus (true);

    if (resume)
    {
        currentPosition = progress->presetCount;
        retrying = progress->isRetrying;
        playOrder = progress->playOrder;
        retryList = progress->retryList;
        bestStars = progress->bestStars;
    }
    else
    {
        user.clearLessonProgress();
    }

    if (currentPosition >= patchCount && ! retrying)
        finishChallenge();
    else
        nextButton.triggerClick();
}

//==============================================================================
// Buttons, keys and help videos

void ChallengeComponent::buttonClicked (juce::Button* button)
{
    auto* source = synthHost->getSynthAudioSource();

    if (button == &myPatchButton)
        switchPatch (0, true);
    else if (button == &hiddenPatchButton)
        switchPatch (1, true);
    else if (button == &resetButton)
        synthHost->resetSynth (true);
    else if (button == &playButton)
    {
        if (acceptingInput && source != nullptr)
            source->togglePlayback (true, true);
    }
    else if (button == &LoopButton)
    {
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
        panel()->compareAllWithTarget (*grader);
        juce::StringPairArray details;
        details.set ("patchNumber", juce::String (currentPosition));
        logEvent ("hint", details);
    }
    else if (button == &favButton)
    {
        setKeyboardFocusAllowed (false);
        FavoriteWindow::saveFavorite (*synthHost, owner.getDialogs());
        setKeyboardFocusAllowed (true);
    }
}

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
        if (user.isVideoWatched ("chal2VidWatched") || ! user.autoLaunchHelpVids)
            startChecking();
        else
            triggerAsyncUpdate();
    }
    else
    {
        responsePlayer->stop();
        hideHeaderStars();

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

void ChallengeComponent::handleAsyncUpdate()
{
    auto& user = profile();

    if (nextMode == submitMode)
    {
        owner.launchHelpVideoIfAutomatic ("Chal2", "chal2VidWatched", false, false, true, false);
        user.setVideoWatched ("chal2VidWatched");
    }
    else
    {
        owner.launchHelpVideoIfAutomatic ("Finish", "finishVidWatched", false, false, false, true);
        user.setVideoWatched ("finishVidWatched");
    }
}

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
    bool used = false;
    if (auto* strip = synthHost->getControllerComponent())
        used = strip->keyPressed (key);

    if (shortcutsActive && key == juce::KeyPress ('x') && hiddenPatchButton.isEnabled() && hiddenPatchButton.isShowing())
    {
        auto* synthPanel = panel();
        if (synthPanel != nullptr && synthPanel->showingHiddenPatch == 1)
            myPatchButton.triggerClick();
        else
            hiddenPatchButton.triggerClick();
        return true;
    }

    return used;
}

//==============================================================================
// Switching between the user's patch and the hidden one

void ChallengeComponent::switchPatch (int which, bool showCover, std::function<void()> then)
{
    auto* synthPanel = panel();
    auto* source = synthHost->getSynthAudioSource();

    if (synthPanel == nullptr || source == nullptr)
    {
        if (then)
            then();
        return;
    }

    // One switch at a time: a new request finishes the one still waiting.
    if (switchPending)
    {
        stopTimer (switchWaitTimer);
        completeSwitch();
    }

    if (synthPanel->showingHiddenPatch == which)
    {
        if (then)
            then();
        return;
    }

    synthHost->getKeyboardState().allNotesOff (0);

    const bool clipWasPlaying = playButton.playing;
    if (clipWasPlaying)
        source->togglePlayback (true, true);
    else if (source->isAnyVoiceActive())
        source->stopAllVoicesQuickly();

    // The panel's values stay the user's from here on; what follows only shows the hidden patch.
    if (which == 1)
        synthPanel->showingHiddenPatch = 1;

    pendingSwitch = { which, showCover, clipWasPlaying, std::move (then) };
    switchPending = true;
    updateInputBlock();

    if (! source->isAnyVoiceActive())
    {
        completeSwitch();
        return;
    }

    switchPolls = 0;
    startTimer (switchWaitTimer, kSwitchPollMs);
}

void ChallengeComponent::completeSwitch()
{
    auto request = std::move (pendingSwitch);
    pendingSwitch = {};
    switchPending = false;

    auto* synthPanel = panel();
    auto* source = synthHost->getSynthAudioSource();
    auto* presets = synthHost->getPresetHandler();
    const int which = request.which;

    source->getSynth().requestDelayClear();
    source->getSynth().requestReverbReset();

    PresetValues values {};
    if (which == 1)
        values = synthPanel->targetValues;
    else
        synthPanel->getCurrentValues (values.data());
    presets->applyValues (values);

    if (which == 1)
        synthPanel->showHiddenPatchSliders();
    else
        synthPanel->showUserPatchSliders();

    if (request.clipWasPlaying)
    {
        source->stopRequested.store (true);
        source->togglePlayback (true, true);
    }

    if (request.showCover)
    {
        if (which == 1)
        {
            cover->setHighlighted (nextMode != nextOrFinishMode);
            cover->setVisible (true);
        }
        else
        {
            cover->setVisible (false);
        }
    }

    synthPanel->hideValuePopups();

    if (which == 1)
    {
        synthPanel->setValuePopupsEnabled (false);
        resetButton.setEnabled (false);
        hintButton.setEnabled (false);
        MyImageButton::assignImages (hiddenPatchButton, hiddenPatchSelectedImage, hiddenPatchSelectedDownImage);
        MyImageButton::assignImages (myPatchButton, myPatchImage, myPatchDownImage);
    }
    else
    {
        synthPanel->setValuePopupsEnabled (true);
        resetButton.setEnabled (true);
        hintButton.setEnabled (nextMode == submitMode);
        synthPanel->showingHiddenPatch = 0;
        MyImageButton::assignImages (myPatchButton, myPatchSelectedImage, myPatchSelectedDownImage);
        MyImageButton::assignImages (hiddenPatchButton, hiddenPatchImage, hiddenPatchDownImage);
    }

    updateInputBlock();

    if (request.then)
        request.then();
}

//==============================================================================
// Small services

void ChallengeComponent::setKeyboardFocusAllowed (bool allowed)
{
    synthHost->setKeyboardWantsFocus (allowed);
}

void ChallengeComponent::resetSynthState()
{
    if (auto* source = synthHost->getSynthAudioSource())
    {
        source->stopAllVoicesQuickly();
        source->getSynth().requestDelayClear();
        source->getSynth().requestReverbReset();
    }
}

void ChallengeComponent::stopSequence()
{
    if (playButton.playing)
        if (auto* source = synthHost->getSynthAudioSource())
            source->togglePlayback (true, true);
}

void ChallengeComponent::stopPlayback()
{
    responsePlayer->stop();
    if (playButton.playing)
        playButton.triggerClick();
}

void ChallengeComponent::getScoreReport (juce::String& patchFile, juce::String& submittedFile, float& percent) const
{
    patchFile = currentPatchFile;
    submittedFile = submittedPatchFile;
    percent = lastMatch * 100.0f;
}

void ChallengeComponent::updatePlayButtons (bool showPlay)
{
    playButton.updatePlayImage (showPlay);
}

void ChallengeComponent::setPlayButtonsPlaying (bool playing)
{
    playButton.playing = playing;
}

void ChallengeComponent::markControlForGrading (int parameterIndex, int mark)
{
    panel()->markControl (parameterIndex, mark == GradingMarksTarget::right);
}

void ChallengeComponent::lockControlForGrading (int parameterIndex)
{
    panel()->lockControl (parameterIndex);
    controlsLocked = true;
}

void ChallengeComponent::setNextButtonImages (const juce::Image& normal, const juce::Image& down)
{
    MyImageButton::assignImages (nextButton, normal, down);
}

void ChallengeComponent::setStatus (const juce::String& text)
{
    owner.setStatusText (text, juce::dontSendNotification, false);
}

void ChallengeComponent::setChallengeGuide (const juce::String& text)
{
    if (auto* lesson = findLesson())
        lesson->setChallengeGuide (text);
}

void ChallengeComponent::hideHeaderStars()
{
    owner.clearStarRating();
}

void ChallengeComponent::logEvent (const juce::String& name, const juce::StringPairArray& details)
{
    owner.logLessonEvent (name, details);
}

LessonComponent* ChallengeComponent::findLesson()
{
    return findParentComponentOfClass<LessonComponent>();
}

UserProfile& ChallengeComponent::profile()
{
    return owner.getUserProfile();
}
