#pragma once

#include "controls/LetterButton.h"
#include "controls/MyImageButton.h"
#include "controls/PlayButton.h"
#include "engine/SynthOwner.h"
#include "gui/Module.h"
#include "lessons/QuizFinishComponent.h"
#include "lessons/QuizProgress.h"
#include "lessons/ResponseSoundPlayer.h"
#include "synthpanel/SynthHostComponent.h"

#include <array>
#include <memory>

class ScreenHost;

/*  The quiz screen: multiple-choice questions with up to four answers "a" to
    "d". An audio question plays the right answer's example (its patch and
    phrase) on the screen's own synthesizer; once answered, each letter plays
    its own patch. Right and wrong are marked and sounded, missed questions are
    asked once more, and the finish panel shows the average stars and passes
    the lesson. A question whose example files are missing or unreadable is
    skipped and counts as right. The quiz file comes from a lesson pack, so it
    is read through the hardened reader and every example path is checked to
    lie inside the lesson. Message thread only; the examples and the response
    sounds play on the audio thread through the shell's mixer.
*/
class QuizComponent : public Module,
                      public PlayButtonHost,
                      public juce::Button::Listener,
                      public juce::Timer
{
public:
    static constexpr int kReadyPollMs = 60;
    static constexpr int kRowTop = 233;
    static constexpr int kLetterCount = 4;
    /** A quiz definition is a few kilobytes. */
    static constexpr juce::int64 kMaximumQuizFileBytes = 1024 * 1024;
    /** Response sounds play at this share of the user's response volume. */
    static constexpr float kResponseGainScale = 0.75f;

    /** The sounds of the quiz, by their index in the response player. */
    enum Sound
    {
        correctSound,
        incorrectSound,
        zeroStarsSound,
        oneStarSound,
        twoStarsSound,
        threeStarsSound
    };

    explicit QuizComponent (ScreenHost* owner);
    ~QuizComponent() override;

    // Module
    bool checkReady() override { return ready; }
    bool isFinished() override { return finishPanel.isVisible(); }
    /** The quiz takes the keyboard itself, so its letter, arrow and space keys reach it. */
    void focusKeyboard() override;
    void setKeyboardFocusAllowed (bool allowed) override;
    void visibilityChanged() override;

    // PlayButtonHost
    void updatePlayButtons (bool showPlay) override;
    void setPlayButtonsPlaying (bool playing) override;

    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows the next question of the run, or finishes the quiz. */
    void loadQuestion();
    void checkAnswer (const juce::String& letter);
    void finishQuiz();
    /** From the finish panel: everything back to the first question. */
    void repeatQuiz();

    // What tests look at.
    const QuizProgress& getProgress() const noexcept { return progress; }
    const juce::XmlElement* getCurrentQuestion() const noexcept { return currentQuestion; }
    bool isAnswered() const noexcept { return answered; }
    bool isShowingCorrectMarker() const noexcept { return showCorrectMarker; }
    bool isShowingWrongMarker() const noexcept { return showWrongMarker; }
    LetterButton& getLetterButton (int index) { return *letterButtons[(size_t) index]; }
    juce::Label& getAnswerLabel (int index) { return *answerLabels[(size_t) index]; }
    PlayButton& getPlayButton() { return playButton; }
    MyImageButton& getNextButton() { return nextButton; }
    MyImageButton& getExitButton() { return xButton; }
    juce::TextEditor& getQuestionText() { return questionText; }
    QuizFinishComponent& getFinishPanel() { return finishPanel; }
    SynthHostComponent& getSynthHost() { return *synthHost; }
    ResponseSoundPlayer& getResponses() { return *responses; }
    bool isShowingFinishImages() const noexcept { return showingFinishImages; }
    PlayButton* getPlayingExampleButton() const noexcept { return playingExampleButton; }
    const juce::File& getPresetFile() const noexcept { return presetFile; }

private:
    /** Shows the guide for answering and the run's first question. */
    void loadFirstQuestion();
    bool isAudioQuestion() const;
    juce::String getAnswerLetter() const;
    /** Shows the question of the step; false when it could not be played and was skipped. */
    bool showQuestion (const QuizProgress::Step& step);
    /** Load the letter's example patch or phrase: empty when loaded, else the title of the
        alert that skips the question. */
    juce::String loadQuestionPreset (const juce::String& letter);
    juce::String loadQuestionMidi (const juce::String& letter);
    /** Loads the letter's patch (or phrase); when it cannot, skips to the next question. */
    bool loadExampleOrSkip (const juce::String& letter, bool phrase);
    /** Tells the user the question is skipped and moves the run past it. */
    void announceSkip (const juce::String& title);
    void skipQuestion (const juce::String& title);
    void playLetterExample (PlayButton* button, const juce::String& letter);
    void stopExample();
    void clearAnswerDisplay();
    void playResponse (Sound sound);
    void showNextImages (bool finish);
    void logQuizEvent (const juce::String& name, const juce::StringPairArray& extra);
    int getRowIndex (const juce::String& letter) const;

    ScreenHost* owner;
    std::unique_ptr<ResponseSoundPlayer> responses;
    QuizFinishComponent finishPanel;
    std::unique_ptr<SynthHostComponent> synthHost;
    std::unique_ptr<juce::XmlElement> quizRoot;
    juce::XmlElement* currentQuestion = nullptr;

    juce::TextEditor questionText { "questionText" };
    juce::Label lessonLabel { "lessonLabel" };
    std::array<std::unique_ptr<LetterButton>, kLetterCount> letterButtons;
    std::array<std::unique_ptr<juce::Label>, kLetterCount> answerLabels;
    MyImageButton nextButton { "nextButton" };
    PlayButton playButton { "playButton", true };
    MyImageButton xButton { "xButton" };
    PlayButton* playingExampleButton = nullptr;

    juce::Image rowImage, correctRowImage, wrongRowImage, nextImage, nextDownImage, finishImage, finishDownImage,
        exitImage, exitDownImage;

    juce::File presetFile;
    juce::File lessonFolder;
    juce::String answerLetter, wrongLetter;
    QuizProgress progress { 0 };

    bool showCorrectMarker = false;
    bool showWrongMarker = false;
    bool answered = false;
    bool quizFileValid = true;
    bool ready = false;
    bool showingFinishImages = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuizComponent)
};
