/*  The challenge's flow: the ">" step animation and its timers, starting,
    checking, moving on and trying again, loading and scoring each hidden
    patch, finishing, and switching between the user's patch and the hidden
    one once the voices are silent. Message thread only.
*/

#include "lessons/ChallengeComponent.h"

#include "controls/SupportContact.h"
#include "lessons/ChallengeScoring.h"
#include "lessons/LeaveWithError.h"
#include "lessons/LessonComponent.h"
#include "lessons/MidiClip.h"
#include "media/ScreenHost.h"
#include "synthpanel/PresetFile.h"
#include "users/UserProfile.h"

namespace
{
// Each tick adds kStepGrowth times an increment that shrinks by kStepSlowing: 0.3, then 0.2145,
// then 0.1534, and so on. The total first passes 1.0 on the ninth tick (about 1.0012), so a step
// lasts about 0.9 s at 100 ms a tick. The series tends to 0.3 / (1 - 0.715), about 1.053, which is
// above 1, so every step ends.
constexpr double kStepGrowth = 0.3;
constexpr double kStepSlowing = 0.715;

/** The guide while a patch waits for the user's answer, in the interface language. */
juce::String getSubmitGuide()
{
    return TRANS ("Program your patch to match the hidden patch, and click \"Submit\".");
}

juce::String fileNamePart (const juce::String& path)
{
    // Keeps what follows the last '/' and then the last '\', so both separators work:
    // "dir/sub\p1.xml" gives "p1.xml". A path with neither separator is kept whole.
    return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
}
} // namespace

void ChallengeComponent::timerCallback (int timerID)
{
    switch (timerID)
    {
        case setUpTimer:
            // The ready poll stops before setUp, so set-up runs once.
            if (synthHost->isSourceReady())
            {
                stopTimer (setUpTimer);
                setUp();
            }
            break;

        case autoPlayTimer:
            // One-shot: the clip starts by itself 100 ms after the hidden patch is loaded, and
            // only if the user enabled auto-play.
            stopTimer (autoPlayTimer);
            if (profile().isAutoPlayEnabled())
                playButton.triggerClick();
            break;

        case switchWaitTimer:
        {
            auto* source = synthHost->getSynthAudioSource();
            // The switch completes when the voices are silent, when there is no engine, or after
            // 100 polls of 5 ms (about half a second), whichever comes first.
            if (source == nullptr || ! source->isAnyVoiceActive() || ++switchPolls >= kMaximumSwitchPolls)
            {
                stopTimer (switchWaitTimer);
                completeSwitch();
            }
            break;
        }

        default:
            // Every other id is one of the four step timers.
            runStep (timerID);
            break;
    }
}

void ChallengeComponent::runStep (int timerID)
{
    // Each tick appends one ">" to the status that beginStep set, so "Loading" grows to
    // "Loading>>>>>>>>>" before the job runs.
    owner.setStatusText (owner.getStatusText() + ">", juce::sendNotification, false);
    stepProgress += kStepGrowth * stepIncrement;
    stepIncrement *= kStepSlowing;

    if (stepProgress <= 1.0)
        return;

    // Progress is reset so the next step starts fresh, and any marks are cleared before the job.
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

    // The block is worked out again after the job: it stays if the job began another step or left
    // a patch switch waiting.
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
    // Input is accepted only while no step runs and no switch waits. The blocker comes to the
    // front without taking focus.
    const bool blocked = stepRunning || switchPending;
    acceptingInput = ! blocked;
    inputBlocker.setVisible (blocked);
    if (blocked)
        inputBlocker.toFront (false);
}

// Runs at the end of the start step: it enables the patch buttons, loads the first patch and turns
// NEXT into SUBMIT.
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
        lesson->setChallengeGuide (getSubmitGuide());
    }

    setNextButtonImages (submitImage, submitDownImage);
    nextMode = submitMode;

    // With disableControls set, the control sheet's locks are applied to the panel.
    if (definition->disableControls)
        panel()->applyLessonFeatureLocks (&definition->getControlSheet());
}

void ChallengeComponent::checkSubmittedPatch()
{
    hintButton.setVisible (false);
    // scorePatch fills in the stars and the retry list before saveProgress stores them.
    scorePatch();
    saveProgress();

    // TRY AGAIN is offered only before the retry pass, while currentPosition is below patchCount,
    // and only for group challenges or when the user enabled it.
    if (currentPosition < patchCount && (definition->isGroup || profile().isTryAgainEnabled()))
        tryAgainButton.setVisible (true);

    owner.setSendScoreEnabled (true);

    // The user's panel is saved under the submitted-patch path that getScoreReport returns.
    panel()->saveUserPreset (submittedPatchFile);
}

// Undoes what a check left: score sending, compare mode, marks and locks. NEXT becomes SUBMIT
// again, and HINT comes back for group challenges.
void ChallengeComponent::clearGradingState()
{
    owner.setSendScoreEnabled (false);

    panel()->setCompareMode (false);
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

// Moves one position on. Below patchCount it loads that patch; past the end it loads the first
// retry during the retry pass, and otherwise finishes. Example: with 3 patches and retry list {0},
// position 3 loads the patch of slot 0.
void ChallengeComponent::moveToNextPatch()
{
    clearGradingState();
    ++currentPosition;

    if (currentPosition < patchCount)
    {
        loadPatch (false);
        setChallengeGuide (getSubmitGuide());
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
    // With tryAgain set, getFileIndex ignores the retry list and reloads the patch at the current
    // position.
    clearGradingState();
    cover->setHighlighted (true);
    loadPatch (true);
    setChallengeGuide (getSubmitGuide());
}

void ChallengeComponent::startChecking()
{
    beginStep (checkStepTimer, TRANS ("Checking"));
}

void ChallengeComponent::startFinishing()
{
    beginStep (nextStepTimer, TRANS ("Finishing"));
}

// Example with 3 patches: position 1 gives slot 1. In the retry pass (position 3 or more) with
// retry list {0, 2}, it gives 0.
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
    // Slots are positions, and playOrder maps a position to the definition's file index. The clamp
    // keeps the index in range past the end: with 3 patches, position 4 reads playOrder[2].
    if (retrying && ! tryAgain && ! retryList.isEmpty())
        return playOrder[retryList.getFirst()];
    return playOrder[juce::jmin (currentPosition, patchCount - 1)];
}

void ChallengeComponent::loadPatch (bool tryAgain)
{
    // The cover hides the hidden patch while it loads. The status reads "PATCH 2 OF 5", or "RETRY
    // PATCH 3" for slot 2 during the retry pass.
    cover->setHighlighted (true);
    cover->setVisible (true);

    if (retrying && ! tryAgain && ! retryList.isEmpty())
        setStatus (TRANS ("RETRY PATCH ") + juce::String (retryList.getFirst() + 1));
    else
        setStatus (TRANS ("PATCH ") + juce::String (currentPosition + 1) + TRANS (" OF ") + juce::String (patchCount));

    const int fileIndex = getFileIndex (tryAgain);
    const auto patchFile = definition->getPatchFile (fileIndex);
    currentPatchFile = patchFile.getFullPathName();

    // A missing or unreadable patch file is skipped, and nothing below runs for it.
    if (! patchFile.existsAsFile() || PresetFile::read (patchFile) == nullptr)
    {
        skipPatch (! patchFile.existsAsFile());
        return;
    }

    // When the definition lists reset files, each patch uses the one at its own file index.
    if (! definition->resetFiles.isEmpty())
        synthHost->getPresetHandler()->setResetFile (definition->getResetFile (fileIndex).getFullPathName());

    loadPatchMidi (tryAgain);

    const bool wasRetry = tryAgain;
    // Two chained switches. The first goes to the user's patch, where the synth is reset. The
    // second goes to the hidden patch, where the new target preset is loaded, the start is logged
    // and auto-play is armed. Each part runs only after the previous switch completes, which may
    // be some polls later.
    switchPatch (0, false, [this, wasRetry] {
        synthHost->resetSynth (false);
        switchPatch (1, false, [this, wasRetry] {
            panel()->setShowingHiddenPatch (true);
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
    // Tells the user first. The step timer then calls moveToNextPatch, so the position still moves
    // on by one.
    ShellDialogs::Alert notice;
    notice.title = TRANS ("Uh Oh! Patch ") + fileNamePart (currentPatchFile)
                   + (missing ? TRANS (" is missing") : TRANS (" is corrupt"));
    notice.message = TRANS ("Sorry, but we'll have to skip to the next one.") + "\n" + TRANS (getSupportRequest());
    owner.getDialogs().showAlert (notice);

    // The patch counts one star and is not offered again, so a missing retry cannot repeat forever.
    const int slot = getSlot();
    bestStars.set (slot, 1.0f);
    retryList.removeAllInstancesOf (slot);
    // retrying is worked out with the same rule as in scorePatch.
    retrying = ! retryList.isEmpty() && currentPosition + 1 >= patchCount;

    beginStep (nextStepTimer, (currentPosition + 1 < patchCount || retrying) ? TRANS ("Loading") : TRANS ("Finishing"));
}

void ChallengeComponent::loadPatchMidi (bool tryAgain)
{
    // Loads the clip at the same file index as the patch; does nothing while the engine does not
    // exist.
    auto* source = synthHost->getSynthAudioSource();
    if (source == nullptr)
        return;

    const auto clip = definition->getMidiFile (getFileIndex (tryAgain));
    juce::MidiFile midi;

    // On success the clip becomes the engine's sequence and is marked loaded.
    if (readMidiClip (clip, midi))
    {
        synthHost->loadMidiSequence (std::move (midi));
        source->sequenceLoaded.store (true);
        return;
    }

    // A clip that is missing or unreadable leaves play silent for this patch, never the last clip.
    if (source->playing.load())
        source->togglePlayback (true, true);
    source->sequenceLoaded.store (false);

    // While the owner reports the screen as loading, the alert is left out; playback is disabled
    // either way.
    if (! owner.isScreenLoading())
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
    synthPanel->setCompareMode (true);

    // Both value sets are read first. Then, if the hidden patch is on screen, a MY PATCH click
    // switches to the user's patch with the cover hidden.
    PresetValues user {};
    synthPanel->getCurrentValues (user.data());
    PresetValues target {};
    synthPanel->getTargetValues (target.data());

    if (synthPanel->isShowingHiddenPatch())
        myPatchButton.triggerClick();

    lastMatch = grader->gradePatch (target.data(), user.data());
    // ChallengeScoring turns the match into a star count, which drives the header, the status word
    // and the response.
    const int stars = ChallengeScoring::starsForMatch (lastMatch);

    owner.showStarRating (stars);
    setStatus (TRANS (ScreenHost::getStarWord (stars)));
    playResponse (stars);

    const int slot = getSlot();
    // A slot keeps its best result: 2 stars earlier and 1 now stays 2.
    bestStars.set (slot, juce::jmax (bestStars[slot], (float) stars));

    juce::StringPairArray details;
    details.set ("patch", fileNamePart (currentPatchFile));
    details.set ("currentPreset", juce::String (currentPosition + 1));
    details.set ("totalPresets", juce::String (patchCount));
    details.set ("patchNumber", juce::String (slot));
    details.set ("score", juce::String (stars));
    logEvent ("patchScore", details);

    // Outside the retry pass, a zero-star slot with no earlier star joins the retry list once. Any
    // star, or any result during the retry pass, removes the slot, so each slot gets only one more
    // chance.
    if (stars == 0 && ! retrying)
    {
        if (bestStars[slot] <= 0.0f)
            retryList.addIfNotAlreadyThere (slot);
    }
    else
    {
        retryList.removeAllInstancesOf (slot);
    }

    // The retry pass starts only at or after the last position. With 3 patches and retry list {0},
    // scoring position 2 sets retrying, so NEXT rather than FINISH is shown.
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

void ChallengeComponent::finishChallenge()
{
    // Clearing the saved progress leaves nothing to resume.
    profile().clearLessonProgress();
    setStatus (TRANS ("Challenge Finished"));

    // FAV goes dim with the rest under the finish panel, which covers it.
    for (auto* button : std::initializer_list<juce::Button*>{&nextButton, &myPatchButton, &hiddenPatchButton,
                                                             &playButton, &LoopButton, &resetButton, &favButton})
        button->setEnabled (false);

    float total = 0.0f;
    for (auto stars : bestStars)
        total += stars;
    // The sum of the best stars is logged as the total, and ChallengeScoring's final stars under
    // "averageScore". The final stars also choose the response and the finish panel.
    const int finalStars = ChallengeScoring::finalStars (bestStars);

    juce::StringPairArray details;
    details.set ("totalScore", juce::String (total));
    details.set ("averageScore", juce::String (finalStars));
    logEvent ("challengeFinish", details);

    playResponse (finalStars);

    if (auto* lesson = findLesson())
        lesson->showFinishPanel (finalStars);
}

// Starts over with a new shuffle and the same number of zeroed stars, then clicks NEXT in start
// mode. That click begins the start step only if input is accepted.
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

    for (auto* button : std::initializer_list<juce::Button*>{&nextButton, &playButton, &LoopButton, &favButton})
        button->setEnabled (true);
    owner.setLessonInProgress (true);
    nextButton.triggerClick();
}

// Changes which patch the engine plays and the panel shows, waits for silence, then runs then.
// Without a panel or engine, or when the requested patch is already shown, then runs at once.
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

    if (synthPanel->isShowingHiddenPatch() == (which == 1))
    {
        if (then)
            then();
        return;
    }

    // Channel 0 turns off the notes of every channel in the keyboard state.
    synthHost->getKeyboardState().allNotesOff (0);

    // A playing clip is stopped and remembered so completeSwitch can toggle it back; otherwise any
    // sounding voices are quick-released.
    const bool clipWasPlaying = playButton.playing;
    if (clipWasPlaying)
        source->togglePlayback (true, true);
    else if (source->isAnyVoiceActive())
        source->stopAllVoicesQuickly();

    // The panel's values stay the user's from here on; what follows only shows the hidden patch.
    if (which == 1)
        synthPanel->setShowingHiddenPatch (true);

    // The request is stored and input stays blocked until completeSwitch. If the voices are
    // already silent it completes at once; otherwise polling starts.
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
    // The request is moved out and the pending state cleared first, so then may start another
    // switch.
    auto request = std::move (pendingSwitch);
    pendingSwitch = {};
    switchPending = false;

    auto* synthPanel = panel();
    auto* source = synthHost->getSynthAudioSource();
    auto* presets = synthHost->getPresetHandler();
    const int which = request.which;

    // Delay and reverb are cleared so tails of the old patch do not carry over.
    source->getSynth().requestDelayClear();
    source->getSynth().requestReverbReset();

    // The engine gets the values of the patch being shown: the target for 1, the user's for 0.
    PresetValues values {};
    if (which == 1)
        synthPanel->getTargetValues (values.data());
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
            // The hidden patch is covered, highlighted except while results are shown.
            cover->setHighlighted (nextMode != nextOrFinishMode);
            cover->setVisible (true);
        }
        else
        {
            cover->setVisible (false);
        }
    }

    synthPanel->hideValuePopups();

    // On the hidden patch, value popups, RESET and HINT are off. Back on the user's patch they
    // return, with HINT only while a submission is awaited.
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
        synthPanel->setShowingHiddenPatch (false);
        MyImageButton::assignImages (myPatchButton, myPatchSelectedImage, myPatchSelectedDownImage);
        MyImageButton::assignImages (hiddenPatchButton, hiddenPatchImage, hiddenPatchDownImage);
    }

    // Input unblocks unless a step is still running; then the follow-up runs.
    updateInputBlock();

    if (request.then)
        request.then();
}
