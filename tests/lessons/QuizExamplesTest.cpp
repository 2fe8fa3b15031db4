/*
 * Checks that getQuizExampleFiles turns a question element's answer text, its pSuffix and mSuffix
 * attributes and its addLetterToMidiPath flag into one preset file under the lesson's Presets
 * folder and one phrase under its Midi folder. Each case sets only the attributes it names and
 * then compares full paths. Hostile or invalid texts, and letters other than the four answer
 * letters, expect an empty juce::File.
 */
#include "lessons/QuizExamples.h"

#include <gtest/gtest.h>

TEST (QuizExamples, AnswerTextsAndSuffixesNameOneFileInsideTheLessonFolders)
{
    const juce::File lesson ("/packs/Brimvale/Level 1/Quiz");
    const auto presets = lesson.getChildFile ("Presets");
    const auto midi = lesson.getChildFile ("Midi");

    // One expectation per row: letterInMidi sets addLetterToMidiPath, and an empty preset or
    // phrase means that name must be refused.
    struct Case
    {
        const char* answerText;
        const char* pSuffix;
        const char* mSuffix;
        bool letterInMidi;
        const char* letter;
        juce::File preset;
        juce::File phrase;
    };

    // Worked rows: "Pad" with mSuffix " slow" and letter c expects "Midi c slow.mid", so the
    // letter comes before the suffix; "Saw/Square" with ".xml" expects "Saw Square.xml".
    const Case cases[] = {
        { "Saw Lead", nullptr, nullptr, false, "a", presets.getChildFile ("Saw Lead"), midi.getChildFile ("Midi.mid") },
        { "Saw/Square", ".xml", nullptr, false, "b", presets.getChildFile ("Saw Square.xml"), midi.getChildFile ("Midi.mid") },
        { "Pad", nullptr, " slow", true, "c", presets.getChildFile ("Pad"), midi.getChildFile ("Midi c slow.mid") },
        { "Bass", "_2", nullptr, true, "d", presets.getChildFile ("Bass_2"), midi.getChildFile ("Midi d.mid") },
        // Hostile texts: every "/" becomes a space, so they stay names; what cannot be one name is refused.
        { "../../etc/passwd", nullptr, nullptr, false, "a", presets.getChildFile (".. .. etc passwd"), midi.getChildFile ("Midi.mid") },
        { "..", nullptr, nullptr, false, "a", {}, midi.getChildFile ("Midi.mid") },
        { "x", "/../../../tmp/evil", nullptr, false, "a", {}, midi.getChildFile ("Midi.mid") },
        { "x", "\\..\\evil", nullptr, false, "a", {}, midi.getChildFile ("Midi.mid") },
        { "bad\nname", nullptr, nullptr, false, "a", {}, midi.getChildFile ("Midi.mid") },
        { "", nullptr, nullptr, false, "a", {}, midi.getChildFile ("Midi.mid") },
        { "ok", nullptr, "/../../evil", false, "a", presets.getChildFile ("ok"), {} },
        { "ok", nullptr, "\\x", true, "a", presets.getChildFile ("ok"), {} },
        // Only the four letters name answers; a phrase shared by all letters needs none.
        { "ok", nullptr, nullptr, false, "e", {}, midi.getChildFile ("Midi.mid") },
        { "ok", nullptr, nullptr, false, "question", {}, midi.getChildFile ("Midi.mid") },
        { "ok", nullptr, nullptr, true, "A", {}, {} },
        { "ok", nullptr, nullptr, true, "", {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.answerText) + " / " + c.letter);
        juce::XmlElement question ("question");
        question.setAttribute ("question", "Which one?");
        // A letter that is not a quiz letter still needs some answer attribute, so the text goes
        // under "a" while the asked letter matches no answer.
        question.setAttribute (isQuizLetter (c.letter) ? c.letter : "a", c.answerText);
        if (c.pSuffix != nullptr)
            question.setAttribute ("pSuffix", c.pSuffix);
        if (c.mSuffix != nullptr)
            question.setAttribute ("mSuffix", c.mSuffix);
        if (c.letterInMidi)
            question.setAttribute ("addLetterToMidiPath", "true");

        const auto files = getQuizExampleFiles (question, c.letter, lesson);
        EXPECT_EQ (files.preset, c.preset);
        EXPECT_EQ (files.midi, c.phrase);
    }
}

TEST (QuizExamples, AnyTrueSpellingAddsTheLetterToThePhrase)
{
    const juce::File lesson ("/packs/Quiz");

    // "1", " yes" and "T" must all count as true, and "false" and "0" as false, so only the first
    // three add the letter "b".
    for (const auto& [value, expected] : { std::pair<const char*, const char*> { "1", "Midi b.mid" }, { " yes", "Midi b.mid" },
                                           { "T", "Midi b.mid" }, { "false", "Midi.mid" }, { "0", "Midi.mid" } })
    {
        juce::XmlElement question ("q");
        question.setAttribute ("b", "x");
        question.setAttribute ("addLetterToMidiPath", value);
        EXPECT_EQ (getQuizExampleFiles (question, "b", lesson).midi.getFileName(), expected) << value;
    }
}
