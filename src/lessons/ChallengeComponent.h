#pragma once

#include "controls/ChallengeButton.h"
#include "controls/MyImageButton.h"
#include "controls/PlayButton.h"
#include "engine/SynthOwner.h"
#include "lessons/ChallengeDefinition.h"
#include "lessons/GradingMarksTarget.h"
#include "lessons/HiddenPatchCoverComponent.h"
#include "lessons/PanelPatchGrader.h"
#include "lessons/ResponseSoundPlayer.h"
#include "synthpanel/SynthHostComponent.h"

#include <functional>
#include <memory>

class ScreenHost;
class LessonComponent;
class UserProfile;

/*  The challenge view of a lesson: the program plays a series of hidden
    patches with their MIDI clips; the user recreates each on the synthesizer
    panel by ear and submits it; the grader's match gives 0 to 3 stars, with a
    spoken response and the panel's controls marked. Patches that earned no
    star get one more chance at the end; the best stars of each patch make the
    lesson's final stars. After every check the state goes to the user file so
    a challenge left half-way can be resumed.

    It owns its synthesizer (panel, keyboard strip and engine, which plays both
    patches, the clips and the metronome), the response sounds and the grader.
    Each step (start, check, next, try again) first runs a short ">" animation
    while input is blocked. Switching between the user's patch and the hidden
    one waits, on a short timer and never on the message thread, until the
    engine's voices are silent. Message thread only.
*/
class ChallengeComponent : public juce::Component,
                           public PlayButtonHost,
                           public juce::Button::Listener,
                           public juce::AsyncUpdater,
                           public juce::MultiTimer,
                           public GradingMarksTarget
{
public:
    enum TimerIds
    {
        setUpTimer = 0,
        autoPlayTimer = 1,
        startStepTimer = 2,
        checkStepTimer = 3,
        nextStepTimer = 4,
        tryAgainStepTimer = 5,
        switchWaitTimer = 6
    };

    enum NextMode
    {
        startMode = 0,
        submitMode = 1,
        nextOrFinishMode = 2
    };

    static constexpr int kSetUpPollMs = 60;
    static constexpr int kStepTickMs = 100;
    static constexpr int kSwitchPollMs = 5;
    /** The longest a patch switch waits for the voices to fall silent (polls of kSwitchPollMs). */
    static constexpr int kMaximumSwitchPolls = 100;

    explicit ChallengeComponent (ScreenHost& owner);
    ~ChallengeComponent() override;

    bool isLoaded() const noexcept { return loaded; }
    void setKeyboardFocusAllowed (bool allowed);
    /** Quick-releases every voice and clears the delay lines and reverb. */
    void resetSynthState();

    // The running challenge.
    void startChecking();
    void startFinishing();
    void restart();
    bool hasStarted() const noexcept { return nextMode != startMode; }
    void getScoreReport (juce::String& patchFile, juce::String& submittedFile, float& percent) const;
    void stopSequence();
    void stopPlayback();
    void askResume();
    void enableShortcuts();
    void disableShortcuts();

    /** Where the play order's shuffle takes its seed; the time in seconds unless a test sets one. */
    void setShuffleSeedSource (std::function<unsigned int()> source) { seedSource = std::move (source); }

    // What tests and the lesson screen look at.
    SynthHostComponent& getSynthHost() noexcept { return *synthHost; }
    HiddenPatchCoverComponent* getCover() const noexcept { return cover.get(); }
    ResponseSoundPlayer& getResponsePlayer() noexcept { return *responsePlayer; }
    juce::Button* findButton (const juce::String& name);
    int getNextMode() const noexcept { return nextMode; }
    int getCurrentPosition() const noexcept { return currentPosition; }
    bool isRetrying() const noexcept { return retrying; }
    bool isAcceptingInput() const noexcept { return acceptingInput; }
    bool isSwitchPending() const noexcept { return switchPending; }
    float getLastMatch() const noexcept { return lastMatch; }
    const juce::Array<int>& getPlayOrder() const noexcept { return playOrder; }
    const juce::Array<int>& getRetryList() const noexcept { return retryList; }
    const juce::Array<float>& getBestStars() const noexcept { return bestStars; }
    const ChallengeDefinition* getDefinition() const noexcept { return definition.get(); }
    juce::String getCurrentPatchFile() const { return currentPatchFile; }

    // PlayButtonHost
    void updatePlayButtons (bool showPlay) override;
    void setPlayButtonsPlaying (bool playing) override;

    // GradingMarksTarget
    void markControlForGrading (int parameterIndex, int mark) override;
    void lockControlForGrading (int parameterIndex) override;

    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void handleAsyncUpdate() override;
    void timerCallback (int timerID) override;
    void resized() override;

private:
    /** What a patch switch does once the voices are silent. */
    struct PendingSwitch
    {
        int which = 0;
        bool showCover = false;
        bool clipWasPlaying = false;
        std::function<void()> then;
    };

    void loadImages();
    void createChildren();
    void setUp();
    bool loadChallengeFile();

    void runStep (int timerID);
    void startChallenge();
    void checkSubmittedPatch();
    void moveToNextPatch();
    void tryPatchAgain();
    void clearGradingState();
    void beginStep (int timerID, const juce::String& status);

    void loadPatch (bool tryAgain);
    void skipPatch (bool missing);
    void loadPatchMidi (bool tryAgain);
    void scorePatch();
    void saveProgress();
    void finishChallenge();
    void playResponse (int stars);
    static juce::Array<juce::File> getResponseSoundFiles();

    void nextButtonClicked();
    void tryAgainButtonClicked();
    void switchPatch (int which, bool showCover, std::function<void()> then = {});
    void completeSwitch();
    void updateInputBlock();
    void setNextButtonImages (const juce::Image& normal, const juce::Image& down);
    void setStatus (const juce::String& text);
    void setChallengeGuide (const juce::String& text);
    void hideHeaderStars();
    void logEvent (const juce::String& name, const juce::StringPairArray& properties);

    /** The slot whose stars a check counts: the position in hand, or in the retry pass the first retry. */
    int getSlot() const;
    int getFileIndex (bool tryAgain) const;
    LessonComponent* findLesson();
    UserProfile& profile();
    SynthComponent* panel() const { return synthHost->getSynthComponent(); }

    ScreenHost& owner;
    std::unique_ptr<SynthHostComponent> synthHost;
    std::unique_ptr<ResponseSoundPlayer> responsePlayer;
    juce::Component inputBlocker;
    std::unique_ptr<HiddenPatchCoverComponent> cover;
    juce::Label loopLabel { "loopLabel" }, metroLabel { "metroLabel" };

    juce::Image resetImage, resetDownImage, tryAgainImage, tryAgainDownImage, startImage, startDownImage, nextImage,
        nextDownImage, submitImage, submitDownImage, finishImage, finishDownImage, myPatchImage, myPatchDownImage,
        myPatchSelectedImage, myPatchSelectedDownImage, hiddenPatchImage, hiddenPatchDownImage,
        hiddenPatchSelectedImage, hiddenPatchSelectedDownImage, hintImage, hintDownImage, favImage, favDownImage;

    PlayButton playButton { "playButton", true };
    MyImageButton resetButton { "resetButton" }, hintButton { "hintButton" }, favButton { "favButton" },
        tryAgainButton { "tryAgainButton" }, nextButton { "nextButton" }, myPatchButton { "myPatchButton" },
        hiddenPatchButton { "hiddenPatchButton" };
    ChallengeButton metroButton { "metroButton" }, LoopButton { "LoopButton" };

    std::unique_ptr<ChallengeDefinition> definition;
    juce::String currentPatchFile, submittedPatchFile;

    bool controlsLocked = false;
    bool shortcutsActive = false;
    bool retrying = false;
    bool acceptingInput = true;
    bool loaded = false;
    bool resumeAsked = false;
    bool stepRunning = false;
    bool switchPending = false;
    int nextMode = startMode;
    int patchCount = 0;
    int currentPosition = 0;
    int switchPolls = 0;
    double stepProgress = 0.0, stepIncrement = 1.0;

    std::unique_ptr<PanelPatchGrader> grader;
    float lastMatch = 0.0f;
    juce::Array<int> retryList, playOrder;
    juce::Array<float> bestStars;
    PendingSwitch pendingSwitch;
    std::function<unsigned int()> seedSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChallengeComponent)
};
