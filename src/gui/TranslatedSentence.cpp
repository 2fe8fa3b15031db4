#include "gui/TranslatedSentence.h"

juce::String translateWithName (const juce::String& sentence, const juce::String& placeholder,
                                const juce::String& name)
{
    const auto mark = "<" + placeholder + ">";
    auto translated = juce::translate (sentence);

    // A translation that lost the mark would show its sentence without the name, which is often
    // what the sentence is about (the file that could not be written): the English sentence, which
    // holds the mark, tells it whole instead. A table that lost a mark is a fault to mend.
    if (! translated.contains (mark))
    {
        jassertfalse;
        translated = sentence;
    }

    return translated.replace (mark, name);
}
