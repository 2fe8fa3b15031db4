#pragma once

#include <juce_core/juce_core.h>

/*  The scoring of one run of a quiz, without any display: the first pass asks
    every question in file order; each wrong answer is remembered, and once the
    last question has been answered the missed ones are asked once more, in the
    order missed. A question scores 3 when right, 0 when wrong; a retry can only
    raise it. A question whose examples cannot be played is skipped and counts
    as right, in either pass. The quiz's stars are the whole-number average.
*/
class QuizProgress
{
public:
    static constexpr int kRightScore = 3;

    explicit QuizProgress (int questionCount);

    /** The question to show next, or the end of the quiz. */
    struct Step
    {
        bool finished = false;
        int questionIndex = -1;  // 0-based, in file order
        bool retry = false;
    };

    /** What one answer did. */
    struct Answer
    {
        int score = 0;
        bool correct = false;
        /** Nothing is left to ask: the next button finishes the quiz. */
        bool showFinish = false;
    };

    /** The end of a quiz. */
    struct Result
    {
        int total = 0;
        int average = 0;  // the stars, 0 to 3
        juce::String responseSound;
        /** Only a quiz of at least one star records its score. */
        bool storeScore = false;
    };

    Step nextQuestion();
    Answer answer (bool correct);
    /** The question shown cannot be played: it scores 3 and is not asked again. */
    void skip();
    Result getResult() const;
    /** Back to before the first question, every score 0. */
    void restart();

    int getQuestionCount() const noexcept { return questionCount; }
    /** 1-based count of the questions shown so far; goes on counting through the retry pass. */
    int getQuestionCounter() const noexcept { return questionCounter; }
    /** The 0-based index of the question shown (-1 before the first). */
    int getShownIndex() const noexcept { return shownIndex; }
    bool isRetrying() const noexcept { return retrying; }
    const juce::Array<int>& getScores() const noexcept { return questionScores; }
    const juce::Array<int>& getMissedQuestions() const noexcept { return missedQuestions; }

    /** "Response0Stars.mp3" ... "Response3Stars.mp3" by stars. */
    static juce::String getResponseSoundName (int stars);

private:
    int questionCount = 0;
    int questionCounter = 0;
    int shownIndex = -1;
    bool retrying = false;
    juce::Array<int> questionScores;
    juce::Array<int> missedQuestions;
};
