/*
 * Builds the preset and phrase paths for one answer letter of a quiz question, passing each name
 * through getPlainChildFile so it lies directly inside the lesson's "Presets" or "Midi" folder or
 * comes out as a null File.
 */
#include "lessons/QuizExamples.h"

#include "lessons/PlainFileName.h"

bool isQuizLetter (const juce::String& letter)
{
    return letter == "a" || letter == "b" || letter == "c" || letter == "d";
}

QuizExampleFiles getQuizExampleFiles (const juce::XmlElement& question, const juce::String& letter,
                                      const juce::File& lessonFolder)
{
    QuizExampleFiles files;
    if (lessonFolder == juce::File())
        return files;

    const bool validLetter = isQuizLetter (letter);
    const bool letterPhrases = question.getBoolAttribute ("addLetterToMidiPath");

    if (validLetter)
    {
        const auto presetName = question.getStringAttribute (letter).replace ("/", " ")
                              + question.getStringAttribute ("pSuffix");
        files.preset = getPlainChildFile (lessonFolder.getChildFile ("Presets"), presetName);
    }

    // Example: letter "b", "addLetterToMidiPath" set and mSuffix "x" give "Midi bx.mid"; without
    // per-letter phrases even an invalid letter gets the shared phrase.
    if (validLetter || ! letterPhrases)
    {
        auto midiName = juce::String ("Midi");
        if (letterPhrases)
            midiName << " " << letter;
        midiName << question.getStringAttribute ("mSuffix") << ".mid";
        files.midi = getPlainChildFile (lessonFolder.getChildFile ("Midi"), midiName);
    }

    return files;
}
