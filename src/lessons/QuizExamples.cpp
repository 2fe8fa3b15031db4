#include "lessons/QuizExamples.h"

#include "lessons/PlainFileName.h"

bool isQuizLetter (const juce::String& letter)
{
    return letter == "a" || letter == "b" || letter == "c" || letter == "d";
}

QuizExampleFiles getQuizExampleFiles (const juce::XmlElement& question, const juce::String& letter,
                                      const juce::File& lessonFolder)
{
    if (! isQuizLetter (letter) || lessonFolder == juce::File())
        return {};

    const auto presetName = question.getStringAttribute (letter).replace ("/", " ")
                          + question.getStringAttribute ("pSuffix");

    auto midiName = juce::String ("Midi");
    if (question.getBoolAttribute ("addLetterToMidiPath"))
        midiName << " " << letter;
    midiName << question.getStringAttribute ("mSuffix") << ".mid";

    QuizExampleFiles files;
    files.preset = getPlainChildFile (lessonFolder.getChildFile ("Presets"), presetName);
    files.midi = getPlainChildFile (lessonFolder.getChildFile ("Midi"), midiName);
    return files;
}
