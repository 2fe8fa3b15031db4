#include "gui/TranslatedSentence.h"

juce::String translateWithName (const juce::String& sentence, const juce::String& placeholder,
                                const juce::String& name)
{
    return juce::translate (sentence).replace ("<" + placeholder + ">", name);
}
