/*
 * Scores one quiz run with a single counter that keeps climbing past the question count into the
 * retry pass. nextQuestion advances the counter and picks the index, either in file order or from
 * the front of the missed queue. answer or skip then scores the question shown. Each answer, skip
 * or step to the next question therefore follows a nextQuestion call.
 */
#include "lessons/QuizProgress.h"

QuizProgress::QuizProgress (int count) : questionCount (juce::jmax (0, count))
{
    restart();
}

void QuizProgress::restart()
{
    questionCounter = 0;
    shownIndex = -1;
    retrying = false;
    missedQuestions.clear();
    questionScores.clearQuick();
    // One zero per question; nothing is inserted when the count is 0.
    questionScores.insertMultiple (0, 0, questionCount);
}

QuizProgress::Step QuizProgress::nextQuestion()
{
    ++questionCounter;

    Step step;
    // With 3 questions and the second one wrong, the counter runs 1, 2, 3, then 4 (a retry of
    // index 1), and finishes at 5. It cannot finish while retrying is still set.
    if (questionCounter > questionCount && ! retrying)
    {
        step.finished = true;
        return step;
    }

    step.retry = retrying;
    step.questionIndex = retrying ? missedQuestions.getFirst() : questionCounter - 1;
    shownIndex = step.questionIndex;
    return step;
}

QuizProgress::Answer QuizProgress::answer (bool correct)
{
    Answer result;
    result.correct = correct;
    result.score = correct ? kRightScore : 0;

    // The first pass holds while the counter has not passed the count, e.g. counters 1 to 3 of 3.
    const bool firstPass = questionCounter <= questionCount;
    const bool wasRetrying = retrying;

    if (firstPass)
    {
        questionScores.set (questionCounter - 1, result.score);
    }
    else if (wasRetrying && ! missedQuestions.isEmpty())
    {
        const int retried = missedQuestions.getFirst();
        // A retry keeps the better score, so a wrong retry cannot lower a question.
        questionScores.set (retried, juce::jmax (questionScores[retried], result.score));
        missedQuestions.remove (0);
    }

    // Only first-pass misses are queued, so a question missed again in the retry pass is not asked
    // a third time.
    if (! correct && ! wasRetrying)
        missedQuestions.add (questionCounter - 1);

    // The retry pass can only begin once the last question of the first pass has been answered.
    retrying = ! missedQuestions.isEmpty() && questionCounter >= questionCount;
    result.showFinish = questionCounter >= questionCount && ! retrying;
    return result;
}

void QuizProgress::skip()
{
    // Scored by the question's own index, so a skip in the retry pass stays inside the scores.
    if (juce::isPositiveAndBelow (shownIndex, questionCount))
    {
        questionScores.set (shownIndex, kRightScore);
        missedQuestions.removeAllInstancesOf (shownIndex);
    }

    retrying = retrying && ! missedQuestions.isEmpty();
}

QuizProgress::Result QuizProgress::getResult() const
{
    Result result;
    for (auto score : questionScores)
        result.total += score;

    // A quiz without questions has nothing to average: no stars.
    result.average = questionCount > 0 ? result.total / questionCount : 0;
    result.responseSound = getResponseSoundName (result.average);
    result.storeScore = result.average >= 1;
    return result;
}

juce::String QuizProgress::getResponseSoundName (int stars)
{
    // Out-of-range star counts are clamped, so -1 plays the 0-star sound and 5 plays the 3-star
    // sound.
    switch (juce::jlimit (0, 3, stars))
    {
        case 1:  return "Response1Star.mp3";
        case 2:  return "Response2Stars.mp3";
        case 3:  return "Response3Stars.mp3";
        default: return "Response0Stars.mp3";
    }
}
