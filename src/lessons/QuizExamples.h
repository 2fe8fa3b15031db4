#pragma once

#include <juce_core/juce_core.h>

/*  Where an audio question's examples lie. For letter L the preset is the
    lesson's "Presets" folder and the text of answer L (every "/" read as a
    space) followed by "pSuffix"; the phrase is the "Midi" folder and "Midi",
    then " L" when the question has "addLetterToMidiPath", then "mSuffix" and
    ".mid". Quiz packs are downloaded, so each must come out as one plain file
    name inside its folder; otherwise that file is a null File and the question
    is skipped. Display-free: the quiz screen and the course content checks use it.
*/
struct QuizExampleFiles
{
    juce::File preset;
    juce::File midi;
};

/** The letters a question can have. */
bool isQuizLetter (const juce::String& letter);

/** The example files of `letter` ("a" to "d") of `question` in the lesson folder. Any other letter
    has no preset, and a phrase only when the phrase does not depend on the letter. */
QuizExampleFiles getQuizExampleFiles (const juce::XmlElement& question, const juce::String& letter,
                                      const juce::File& lessonFolder);
