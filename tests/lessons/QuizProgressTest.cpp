#include "lessons/QuizProgress.h"

#include <gtest/gtest.h>

namespace
{
/*  One run of a quiz as the user plays it: for each question shown, 'r' right,
    'w' wrong, 's' skipped before answering, 'S' answered wrong and then skipped
    (another letter's example was missing). Records what the screen would show.
*/
struct Run
{
    juce::String shown;     // indexes shown, "R" before a retried one
    juce::String finishAt;  // the question after whose answer the FINISH pair showed
    QuizProgress::Result result;
    juce::Array<int> scores;
};

Run play (int questionCount, const juce::String& moves)
{
    QuizProgress progress (questionCount);
    Run run;
    int move = 0;

    for (int guard = 0; guard < 100; ++guard)
    {
        const auto step = progress.nextQuestion();
        if (step.finished)
            break;

        run.shown << (step.retry ? "R" : "") << step.questionIndex << " ";
        const auto action = move < moves.length() ? moves[move++] : 'r';

        if (action == 's')
        {
            progress.skip();
            continue;
        }

        const auto answer = progress.answer (action == 'r');
        EXPECT_EQ (answer.score, action == 'r' ? 3 : 0);

        if (action == 'S')
            progress.skip();
        else if (answer.showFinish)
            run.finishAt << step.questionIndex;
    }

    run.result = progress.getResult();
    run.scores = progress.getScores();
    return run;
}

juce::String join (const juce::Array<int>& values)
{
    juce::StringArray texts;
    for (auto v : values)
        texts.add (juce::String (v));
    return texts.joinIntoString (",");
}
} // namespace

TEST (QuizProgress, AnswerSequencesGiveTheirPassesScoresAndStars)
{
    struct Case
    {
        int questions;
        const char* moves;
        const char* shown;
        const char* scores;
        int total;
        int average;
        const char* sound;
        bool stored;
        const char* finishAt;
    };

    const Case cases[] = {
        // All right at once: no retry, FINISH straight after the last answer.
        { 3, "rrr", "0 1 2 ", "3,3,3", 9, 3, "Response3Stars.mp3", true, "2" },
        // The third wrong, right on retry.
        { 3, "rrwr", "0 1 2 R2 ", "3,3,3", 9, 3, "Response3Stars.mp3", true, "2" },
        // The third missed twice: asked only twice.
        { 3, "rrww", "0 1 2 R2 ", "3,3,0", 6, 2, "Response2Stars.mp3", true, "2" },
        // Retries in the order missed; a right retry of the first, a wrong one of the third.
        { 3, "wrwrw", "0 1 2 R0 R2 ", "3,3,0", 6, 2, "Response2Stars.mp3", true, "2" },
        // Total 3 of 2 questions: 1 star, not 1.5.
        { 2, "rww", "0 1 R1 ", "3,0", 3, 1, "Response1Star.mp3", true, "1" },
        // Total 3 of 4: no star, no score stored.
        { 4, "rwwwwww", "0 1 2 3 R1 R2 R3 ", "3,0,0,0", 3, 0, "Response0Stars.mp3", false, "3" },
        // A skip in the first pass scores 3.
        { 3, "rsw" "w", "0 1 2 R2 ", "3,3,0", 6, 2, "Response2Stars.mp3", true, "2" },
        // Skipping the last question ends the quiz at once; the earlier miss is not retried.
        { 3, "wrs", "0 1 2 ", "0,3,3", 6, 2, "Response2Stars.mp3", true, "" },
        // A skip in the retry pass scores the retried question by its own index and ends the pass.
        { 3, "wrrs", "0 1 2 R0 ", "3,3,3", 9, 3, "Response3Stars.mp3", true, "" },
        // A skip in the retry pass with more to retry goes on with the next missed question.
        { 3, "wwrsr", "0 1 2 R0 R1 ", "3,3,3", 9, 3, "Response3Stars.mp3", true, "1" },
        // Answered wrong, then skipped: 3, and not retried.
        { 3, "Srr", "0 1 2 ", "3,3,3", 9, 3, "Response3Stars.mp3", true, "2" },
        // A wrong retry answer, then a skip of that question: 3.
        { 2, "wrS", "0 1 R0 ", "3,3", 6, 3, "Response3Stars.mp3", true, "" },
        // No questions: ends at once, no division, no stars, nothing stored.
        { 0, "", "", "", 0, 0, "Response0Stars.mp3", false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.questions) + " questions, " + c.moves);
        const auto run = play (c.questions, c.moves);
        EXPECT_EQ (run.shown, c.shown);
        EXPECT_EQ (join (run.scores), c.scores);
        EXPECT_EQ (run.result.total, c.total);
        EXPECT_EQ (run.result.average, c.average);
        EXPECT_EQ (run.result.responseSound, c.sound);
        EXPECT_EQ (run.result.storeScore, c.stored);
        EXPECT_EQ (run.finishAt, c.finishAt);
    }
}

TEST (QuizProgress, RestartAsksFromTheFirstQuestionWithEveryScoreZero)
{
    QuizProgress progress (2);
    progress.nextQuestion();
    progress.answer (false);
    progress.nextQuestion();
    progress.answer (true);
    ASSERT_TRUE (progress.isRetrying());

    progress.restart();
    EXPECT_FALSE (progress.isRetrying());
    EXPECT_TRUE (progress.getMissedQuestions().isEmpty());
    EXPECT_EQ (join (progress.getScores()), "0,0");
    const auto step = progress.nextQuestion();
    EXPECT_EQ (step.questionIndex, 0);
    EXPECT_FALSE (step.retry);
    EXPECT_EQ (progress.getQuestionCounter(), 1);
}
