/*
 * Runs a multiple-choice quiz read from the lesson's XML file, with up to four answers per
 * question. The constructor builds the controls and reads the file, then a timer polls until the
 * synth host's source is ready before shortcuts are added and the first question is shown.
 * loadQuestion takes each step from QuizProgress, and showQuestion fills the text and rows and,
 * for audio questions, loads the answer's phrase and patch and clicks play. buttonClicked sends
 * letter clicks to checkAnswer before an answer and to playLetterExample after it. An example that
 * cannot load raises an alert and skips the question.
 */
#include "lessons/QuizComponent.h"

#include "controls/FontFaces.h"
#include "controls/MyKeyboardComponent.h"
#include "controls/SupportContact.h"
#include "gui/ShellImages.h"
#include "lessons/LeaveWithError.h"
#include "lessons/MidiClip.h"
#include "lessons/QuizExamples.h"
#include "media/ScreenHost.h"
#include "platform/XmlReader.h"
#include "shared/AnalyticsSwitch.h"
#include "shared/ResourcePaths.h"
#include "synthpanel/PresetFile.h"
#include "users/UserProfile.h"

#include <juce_analytics/juce_analytics.h>

namespace
{
const juce::Colour kTextColour { 0xffd8d8d8 };
// Each letter is also the question's attribute for that answer's text, its shortcut key and, by
// index, its row in letterButtons, answerLabels and the offset tables.
const char* const kLetters[] = { "a", "b", "c", "d" };
// Entry i is added to kRowTop for row i: resized places buttons and labels with these, and paint
// draws row images and markers with kImageRowOffsets.
constexpr int kButtonRowOffsets[] = { 6, 54, 104, 150 };
constexpr int kLabelRowOffsets[] = { 8, 54, 104, 150 };
constexpr int kImageRowOffsets[] = { 0, 48, 96, 144 };
constexpr int kRowImageX = 56;

// The order must follow the Sound enum, whose values index the response player: Correct.aif is
// correctSound (0) and the four Response files are zeroStarsSound to threeStarsSound.
juce::Array<juce::File> getQuizSoundFiles()
{
    juce::Array<juce::File> files;
    for (auto* name : { "Correct.aif", "Incorrect.mp3", "Response0Stars.mp3", "Response1Star.mp3",
                        "Response2Stars.mp3", "Response3Stars.mp3" })
        files.add (juce::File (gAudioResourcesPath + name));
    return files;
}
} // namespace

// Reads the quiz file and builds the controls but plays and shows nothing; the first question
// waits for timerCallback.
QuizComponent::QuizComponent (ScreenHost* ownerToUse)
    : owner (ownerToUse),
      responses (std::make_unique<ResponseSoundPlayer> (ownerToUse->getMixer(), getQuizSoundFiles())),
      finishPanel (ownerToUse, *this)
{
    setName ("QuizComponent");

    rowImage = loadShellImage ("lessons_quiz_row_png");
    correctRowImage = loadShellImage ("lessons_quiz_row_correct_png");
    wrongRowImage = loadShellImage ("lessons_quiz_row_wrong_png");
    nextImage = loadShellImage ("lessons_next_normal_png");
    nextDownImage = loadShellImage ("lessons_next_down_png");
    finishImage = loadShellImage ("lessons_finish_normal_png");
    finishDownImage = loadShellImage ("lessons_finish_down_png");
    exitImage = loadShellImage ("shell_close_normal_png");
    exitDownImage = loadShellImage ("shell_close_down_png");

    playButton.addListener (this);
    addChildComponent (playButton);

    lessonLabel.setText (owner->getUserProfile().getCurrentLesson(), juce::dontSendNotification);
    lessonLabel.setFont (FontFaces::getFont (FontFaces::arialFamily, 14.0f));
    lessonLabel.setJustificationType (juce::Justification::centredLeft);
    lessonLabel.setColour (juce::Label::textColourId, kTextColour);
    lessonLabel.setEditable (false);
    addAndMakeVisible (lessonLabel);

    questionText.setMultiLine (true);
    questionText.setReadOnly (true);
    questionText.setCaretVisible (false);
    questionText.setFont (FontFaces::getFont (FontFaces::arialFamily, 22.0f));
    questionText.setColour (juce::TextEditor::textColourId, kTextColour);
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId })
        questionText.setColour (id, juce::Colours::transparentBlack);
    questionText.setWantsKeyboardFocus (false);
    questionText.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (questionText);

    for (int i = 0; i < kLetterCount; ++i)
    {
        const juce::String letter (kLetters[i]);
        letterButtons[(size_t) i] = std::make_unique<LetterButton> (letter + "Button", letter);
        letterButtons[(size_t) i]->addListener (this);
        letterButtons[(size_t) i]->setMouseClickGrabsKeyboardFocus (false);
        addChildComponent (*letterButtons[(size_t) i]);
    }

    for (int i = 0; i < kLetterCount; ++i)
    {
        auto label = std::make_unique<juce::Label> (juce::String (kLetters[i]) + "AnswerLabel");
        label->setFont (FontFaces::getFont (FontFaces::arialFamily, 16.0f));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setEditable (false);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
        answerLabels[(size_t) i] = std::move (label);
    }

    // Next starts with its Next images; checkAnswer switches to the Finish images when progress
    // reports the run ends after this answer.
    showNextImages (false);
    nextButton.addListener (this);
    nextButton.setMouseClickGrabsKeyboardFocus (false);
    addChildComponent (nextButton);

    MyImageButton::assignImages (xButton, exitImage, exitDownImage);
    xButton.addListener (this);
    xButton.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (xButton);

    addChildComponent (finishPanel);

    playButton.setVisible (false);

    const auto indexFile = owner->getCurrentLessonIndexFile();
    lessonFolder = indexFile.getParentDirectory();

    juce::String error;
    // A read failure or a root not tagged "quiz" only clears quizFileValid here; the screen leaves
    // later in timerCallback. Each child element counts as one question, so five children give
    // QuizProgress (5).
    quizRoot = readXmlFile (indexFile, kMaximumQuizFileBytes, error);
    if (quizRoot != nullptr && quizRoot->hasTagName ("quiz"))
        progress = QuizProgress (quizRoot->getNumChildElements());
    else
        quizFileValid = false;

    // The quiz plays only its examples: no MIDI inputs, and no panel is ever shown.
    synthHost = std::make_unique<SynthHostComponent> (owner, true);
    addAndMakeVisible (*synthHost);
    synthHost->setKeyboardWantsFocus (false);
    // Lets the synth host call updatePlayButtons and setPlayButtonsPlaying on this screen; the
    // destructor clears it again.
    synthHost->playButtonHost = this;

    setWantsKeyboardFocus (true);
    startTimer (kReadyPollMs);
}

QuizComponent::~QuizComponent()
{
    // The timer stops first so no ready check runs during teardown; response sounds and any
    // playing example stop before this screen detaches from the synth host, and responses is
    // released while the synth host member still exists.
    stopTimer();
    responses->stop();

    if (auto* source = synthHost->getSynthAudioSource())
        if (source->playing.load())
            source->togglePlayback (false, false);

    synthHost->playButtonHost = nullptr;
    responses.reset();
}

void QuizComponent::timerCallback()
{
    // Keeps polling until ready; stopping the timer right after makes the set-up below run once.
    if (! synthHost->isSourceReady())
        return;

    stopTimer();

    // An invalid quiz file is reported only now, after the source is ready, and no question is
    // loaded.
    if (! quizFileValid)
    {
        leaveScreenWithError (*owner, *this, "The quiz file is corrupt");
        return;
    }

    synthHost->createSynthComponent();

    // Shortcuts are added only here, so keys cannot answer or play before a question is shown;
    // each letter's key is its own character, such as 'a'.
    for (int i = 0; i < kLetterCount; ++i)
        letterButtons[(size_t) i]->addShortcut (juce::KeyPress (kLetters[i][0]));
    nextButton.addShortcut (juce::KeyPress (juce::KeyPress::rightKey));
    playButton.addShortcut (juce::KeyPress (juce::KeyPress::spaceKey));

    loadFirstQuestion();
    ready = true;

    // Reopening the device makes the synthesizer's source start cleanly at the device's settings.
    auto& devices = owner->getDeviceManager();
    devices.closeAudioDevice();
    devices.restartLastAudioDevice();
}

void QuizComponent::focusKeyboard()
{
    if (isShowing())
        grabKeyboardFocus();
}

void QuizComponent::setKeyboardFocusAllowed (bool allowed)
{
    if (allowed)
        focusKeyboard();
}

void QuizComponent::visibilityChanged()
{
    focusKeyboard();
}

bool QuizComponent::isAudioQuestion() const
{
    return currentQuestion != nullptr && currentQuestion->getStringAttribute ("type") == "audio";
}

juce::String QuizComponent::getAnswerLetter() const
{
    return currentQuestion != nullptr ? currentQuestion->getStringAttribute ("answer") : juce::String();
}

// Used between questions and on skips: silences responses and examples, hides both markers and the
// Next button.
void QuizComponent::clearAnswerDisplay()
{
    responses->stop();
    stopExample();
    showCorrectMarker = false;
    showWrongMarker = false;
    nextButton.setVisible (false);
    repaint();
}

void QuizComponent::loadFirstQuestion()
{
    // The guide comes first: a quiz that has nothing to ask finishes inside loadQuestion.
    owner->setGuideText (TRANS ("Choose the correct answer."));
    loadQuestion();
}

void QuizComponent::loadQuestion()
{
    // Unplayable questions are skipped one after another here, each with its own alert, so
    // a run of them never stacks one skip inside the handling of the last.
    for (;;)
    {
        // Each call advances the run: the step either reports the run finished or names a question
        // index, possibly flagged as a retry.
        const auto step = progress.nextQuestion();

        if (step.finished)
        {
            finishQuiz();
            return;
        }

        // showQuestion returns false only after announceSkip has called progress.skip, so the next
        // pass asks for the following step.
        if (showQuestion (step))
            return;
    }
}

bool QuizComponent::showQuestion (const QuizProgress::Step& step)
{
    // quizRoot is not null here, since timerCallback leaves before any question loads when the
    // file was invalid; the index comes from progress, sized from quizRoot's child count.
    currentQuestion = quizRoot->getChildElement (step.questionIndex);
    playingExampleButton = nullptr;

    // A question and its answers read in the pack's own language, as the pack wrote them: the
    // interface's catalogue holds the interface's words, and an answer that happens to match one
    // ("Square", the pulse-width knob's bubble) would come out in another language than the rest.
    questionText.setText (currentQuestion->getStringAttribute ("question"), false);
    for (int i = 0; i < kLetterCount; ++i)
    {
        const auto text = currentQuestion->getStringAttribute (kLetters[i]);
        answerLabels[(size_t) i]->setText (text, juce::dontSendNotification);
        // A letter with empty text gets no button, so a question may offer fewer than four
        // answers; paint then draws no row for it.
        letterButtons[(size_t) i]->setVisible (text.isNotEmpty());
    }
    repaint();

    // The phrase loads before the patch; the first problem found becomes the alert title and the
    // question is skipped.
    if (isAudioQuestion())
    {
        playButton.setVisible (true);
        playButton.updatePlayImage (true);

        auto problem = loadQuestionMidi (getAnswerLetter());

        if (problem.isEmpty())
            problem = loadQuestionPreset (getAnswerLetter());

        if (problem.isNotEmpty())
        {
            announceSkip (problem);
            return false;
        }

        if (auto* source = synthHost->getSynthAudioSource())
        {
            // "metro" turns the click on or off per question; "metroVol" sets its level only when
            // clicks are on, and a missing value gives 0.0.
            const bool clicks = currentQuestion->getBoolAttribute ("metro");
            source->metronome.clickEnabled.store (clicks);
            if (clicks)
                source->metronome.setClickLevel ((float) currentQuestion->getDoubleAttribute ("metroVol", 0.0));
        }

        // The click goes through buttonClicked like a user's, reaching playLetterExample with the
        // answer letter.
        playButton.triggerClick();
    }
    else
    {
        playButton.setVisible (false);
    }

    // For index 2 a retry reads "Retry Question 3"; a first asking shows the running counter
    // instead, as in "Question 4 of 10".
    const int shownNumber = step.questionIndex + 1;
    if (step.retry)
        owner->setStatusText (TRANS ("Retry Question ") + juce::String (shownNumber), juce::dontSendNotification, false);
    else
        owner->setStatusText (TRANS ("Question ") + juce::String (progress.getQuestionCounter()) + TRANS (" of ")
                                  + juce::String (progress.getQuestionCount()),
                              juce::dontSendNotification, false);

    juce::StringPairArray extra;
    extra.set ("numberOfQuestions", juce::String (progress.getQuestionCount()));
    // On a retry the logged number is the shown index plus one, otherwise the counter used in the
    // status text.
    extra.set ("currentQuestion", juce::String (step.retry ? shownNumber : progress.getQuestionCounter()));
    extra.set ("retry", step.retry ? "true" : "false");
    logQuizEvent ("quizQuestion", extra);

    answered = false;
    for (auto& button : letterButtons)
        button->showLetterImage();

    return true;
}

juce::String QuizComponent::loadQuestionPreset (const juce::String& letter)
{
    // presetFile is kept even when it is a null File; a null or missing file fails existsAsFile
    // and gives the corrupt-or-missing title.
    presetFile = getQuizExampleFiles (*currentQuestion, letter, lessonFolder).preset;

    // A file the preset reader refuses is skipped like a missing one, with one alert.
    std::unique_ptr<juce::XmlElement> preset;
    if (presetFile.existsAsFile())
        preset = PresetFile::read (presetFile);

    // A preset the reader returns as null, or a synth host without a preset handler, also leads to
    // the title below.
    if (auto* handler = synthHost->getPresetHandler(); preset != nullptr && handler != nullptr)
    {
        PresetValues values {};
        handler->applyPreset (preset.get(), values);
        return {};
    }

    return TRANS ("One of the presets for question #") + juce::String (progress.getShownIndex() + 1)
           + TRANS (" is corrupt or missing");
}

juce::String QuizComponent::loadQuestionMidi (const juce::String& letter)
{
    const auto phraseFile = getQuizExampleFiles (*currentQuestion, letter, lessonFolder).midi;

    juce::MidiFile phrase;
    // A phrase readMidiClip cannot read returns the missing-file title; a read phrase is moved
    // into the synth host.
    if (! readMidiClip (phraseFile, phrase))
        return TRANS ("MIDI file for question #") + juce::String (progress.getShownIndex() + 1) + TRANS (" is missing");

    synthHost->loadMidiSequence (std::move (phrase));
    return {};
}

void QuizComponent::announceSkip (const juce::String& title)
{
    // Shows the alert, then calls progress.skip and clears the answer display; it loads no other
    // question itself.
    ShellDialogs::Alert notice;
    notice.title = title;
    notice.message = TRANS ("We'll have to skip to the next question. ") + getSupportRequest();
    owner->getDialogs().showAlert (notice);

    progress.skip();
    clearAnswerDisplay();
}

// For failures after a question is already shown: after the alert, loadQuestion moves straight on
// to the next step.
void QuizComponent::skipQuestion (const juce::String& title)
{
    announceSkip (title);
    loadQuestion();
}

// Returns false once the question was skipped, so the caller must stop: currentQuestion now
// belongs to another question or the quiz has finished.
bool QuizComponent::loadExampleOrSkip (const juce::String& letter, bool phrase)
{
    const auto problem = phrase ? loadQuestionMidi (letter) : loadQuestionPreset (letter);

    if (problem.isEmpty())
        return true;

    skipQuestion (problem);
    return false;
}

void QuizComponent::stopExample()
{
    if (auto* source = synthHost->getSynthAudioSource())
        if (source->playing.load())
            source->togglePlayback (false, false);

    if (playingExampleButton != nullptr)
        playingExampleButton->updatePlayImage (true);
    playingExampleButton = nullptr;
}

// Three cases: the button already playing stops playback and asks the synth to clear delay and
// reverb; another example while playing swaps in this letter's patch, plus its phrase when phrases
// are per letter; with nothing playing both load before togglePlayback is called.
void QuizComponent::playLetterExample (PlayButton* button, const juce::String& letter)
{
    auto* source = synthHost->getSynthAudioSource();
    if (source == nullptr || currentQuestion == nullptr)
        return;

    const bool letterPhrases = currentQuestion->getBoolAttribute ("addLetterToMidiPath");

    if (source->playing.load() && button == playingExampleButton)
    {
        playingExampleButton = nullptr;
        button->updatePlayImage (true);
        source->togglePlayback (false, false);
        source->getSynth().requestDelayClear();
        source->getSynth().requestReverbReset();
        return;
    }

    if (source->playing.load())
    {
        if (playingExampleButton != nullptr)
            playingExampleButton->updatePlayImage (true);

        if (! loadExampleOrSkip (letter, false))
            return;

        // Without phrases of their own every letter plays the running phrase with its own patch.
        if (letterPhrases)
        {
            if (! loadExampleOrSkip (letter, true))
                return;
            source->togglePlayback (false, false);
        }
    }
    else
    {
        // Short-circuit: when the patch fails the phrase is not tried, and the question has
        // already been skipped.
        if (! loadExampleOrSkip (letter, false) || (letterPhrases && ! loadExampleOrSkip (letter, true)))
            return;
        source->togglePlayback (false, false);
    }

    source->stopRequested.store (true);
    // This button becomes the one playing, and updatePlayImage (false) takes its play image away.
    playingExampleButton = button;
    button->updatePlayImage (false);
}

// Example: answer "b", click "c": the "b" row gets the correct marker and the "c" row the wrong
// one; clicking "b" marks only "b".
void QuizComponent::checkAnswer (const juce::String& letter)
{
    answered = true;

    // After an answer on an audio question the letter buttons show play images, since each can now
    // play its own example.
    if (isAudioQuestion())
        for (auto& button : letterButtons)
            button->updatePlayImage (true);

    answerLetter = getAnswerLetter();
    showCorrectMarker = true;
    const bool correct = letter == answerLetter;

    if (correct)
    {
        owner->setStatusText (TRANS ("Correct!"), juce::dontSendNotification, false);
    }
    else
    {
        showWrongMarker = true;
        wrongLetter = letter;
        owner->setStatusText (TRANS ("Incorrect"), juce::dontSendNotification, false);
    }

    repaint();
    playResponse (correct ? correctSound : incorrectSound);
    nextButton.setVisible (true);

    // showFinish swaps the Next images for the Finish ones; the click itself still runs
    // loadQuestion.
    const auto result = progress.answer (correct);

    juce::StringPairArray extra;
    extra.set ("questionScore", juce::String (result.score));
    logQuizEvent ("quizScore", extra);

    if (result.showFinish)
        showNextImages (true);
}

void QuizComponent::finishQuiz()
{
    const auto result = progress.getResult();

    juce::StringPairArray extra;
    extra.set ("totalScore", juce::String (result.total));
    extra.set ("averageScore", juce::String (result.average));
    logQuizEvent ("quizEnd", extra);

    // The header speaks of the finished quiz, no longer of the last answer or of answering.
    owner->setStatusText (TRANS ("Quiz Finished"), juce::dontSendNotification, false);
    owner->setGuideText ({});
    finishPanel.setStars (result.average);
    finishPanel.setVisible (true);
    finishPanel.toFront (false);
    // The average is clamped to 0..3 and added to zeroStarsSound: 2 plays twoStarsSound, 5 plays
    // threeStarsSound, -1 plays zeroStarsSound.
    playResponse ((Sound) (zeroStarsSound + juce::jlimit (0, 3, result.average)));
    owner->setLessonInProgress (false);
}

// The finish panel is hidden last, so isFinished stays true until the new run's first question is
// shown.
void QuizComponent::repeatQuiz()
{
    progress.restart();
    currentQuestion = nullptr;
    responses->stop();
    showNextImages (false);
    owner->setLessonInProgress (true);
    loadFirstQuestion();
    finishPanel.setVisible (false);
}

void QuizComponent::playResponse (Sound sound)
{
    // Gain is the user's response volume times kResponseGainScale: a volume of 0.8 plays at 0.6.
    // When play reports failure an alert is shown instead.
    if (responses->play (sound, owner->getUserProfile().getResponseVolume() * kResponseGainScale))
        return;

    // A sound no format reads is as good as missing.
    ShellDialogs::Alert notice;
    notice.title = "The audio response file is missing";
    notice.message = getSupportRequest();
    owner->getDialogs().showAlert (notice);
}

void QuizComponent::showNextImages (bool finish)
{
    showingFinishImages = finish;
    MyImageButton::assignImages (nextButton, finish ? finishImage : nextImage, finish ? finishDownImage : nextDownImage);
}

void QuizComponent::logQuizEvent (const juce::String& name, const juce::StringPairArray& extra)
{
    // With analytics off nothing is logged; otherwise the lesson's pack, name, section and type
    // come first and the event's own fields after them.
    if (! isAnalyticsEnabled())
        return;

    auto& profile = owner->getUserProfile();
    juce::StringPairArray eventProperties;
    eventProperties.set ("pack", profile.getCurrentLessonPack());
    eventProperties.set ("name", profile.getCurrentLesson());
    eventProperties.set ("section", profile.getCurrentLessonPath());
    eventProperties.set ("type", getCurrentLessonType());
    eventProperties.addArray (extra);
    juce::Analytics::getInstance()->logEvent (name, eventProperties);
}

//==============================================================================
void QuizComponent::updatePlayButtons (bool showPlay)
{
    // Letter buttons mirror the play state only once answered, because before that they show
    // letters rather than play images.
    playButton.updatePlayImage (showPlay);

    if (answered)
        for (auto& button : letterButtons)
            button->updatePlayImage (showPlay);
}

void QuizComponent::setPlayButtonsPlaying (bool playing)
{
    playButton.playing = playing;

    if (answered)
        for (auto& button : letterButtons)
            button->playing = playing;
}

void QuizComponent::buttonClicked (juce::Button* button)
{
    // Letter clicks are matched first: unanswered, a click answers; answered on an audio question,
    // it plays that letter; otherwise it is ignored.
    for (int i = 0; i < kLetterCount; ++i)
    {
        if (button != letterButtons[(size_t) i].get())
            continue;

        if (! answered)
        {
            // The right answer's example stops when the answer is given.
            if (auto* source = synthHost->getSynthAudioSource(); source != nullptr && source->playing.load())
                playButton.triggerClick();
            checkAnswer (kLetters[i]);
        }
        else if (isAudioQuestion())
        {
            playLetterExample (letterButtons[(size_t) i].get(), kLetters[i]);
        }
        return;
    }

    if (button == &playButton)
    {
        if (isAudioQuestion())
            playLetterExample (&playButton, getAnswerLetter());
    }
    else if (button == &nextButton)
    {
        // Next, also reached by its right-arrow shortcut, does nothing until the question is
        // answered.
        if (! answered)
            return;
        clearAnswerDisplay();
        loadQuestion();
    }
    else if (button == &xButton)
    {
        owner->confirmLeaveModule (TRANS ("Are you sure you want to exit the current quiz?"), true, true);
    }
}

// Returns -1 for any other text, such as an empty answer attribute, and drawMarker then draws
// nothing.
int QuizComponent::getRowIndex (const juce::String& letter) const
{
    for (int i = 0; i < kLetterCount; ++i)
        if (letter == kLetters[i])
            return i;
    return -1;
}

void QuizComponent::paint (juce::Graphics& g)
{
    // The light text needs the dark ground of the course screens.
    g.fillAll (juce::Colours::black);

    // A row image is drawn only behind answers with text.
    for (int i = 0; i < kLetterCount; ++i)
        if (answerLabels[(size_t) i]->getText().isNotEmpty())
            g.drawImageAt (rowImage, kRowImageX, kRowTop + kImageRowOffsets[i]);

    const auto drawMarker = [&] (const juce::Image& image, const juce::String& letter) {
        const int row = getRowIndex (letter);
        if (row >= 0)
            g.drawImage (image, kRowImageX, kRowTop + kImageRowOffsets[row], rowImage.getWidth(), rowImage.getHeight(),
                         0, 0, image.getWidth(), image.getHeight());
    };

    if (showCorrectMarker)
        drawMarker (correctRowImage, answerLetter);
    if (showWrongMarker)
        drawMarker (wrongRowImage, wrongLetter);
}

void QuizComponent::resized()
{
    // Fixed pixel layout; the finish panel covers the whole screen and finishQuiz brings it to the
    // front.
    questionText.setBounds (26, 90, 600, 92);

    for (int i = 0; i < kLetterCount; ++i)
    {
        letterButtons[(size_t) i]->setTopAt (kRowTop + kButtonRowOffsets[i]);
        answerLabels[(size_t) i]->setBounds (60, kRowTop + kLabelRowOffsets[i], 572, 26);
    }

    playButton.setBounds (271, 185, PlayButton::kWidth, PlayButton::kHeight);
    nextButton.setBounds (283, 510, 85, 44);
    xButton.setBounds (5, 2, 30, 31);
    lessonLabel.setBounds (42, 4, 376, 28);
    finishPanel.setBounds (getLocalBounds());
}
