#include "gui/TranslatedSentence.h"

#include <vector>

juce::String translateWithName (const juce::String& sentence, const juce::String& placeholder,
                                const juce::String& name)
{
    return translateWithNames (sentence, { { placeholder, name } });
}

juce::String translateWithNames (const juce::String& sentence,
                                 std::initializer_list<std::pair<juce::String, juce::String>> names)
{
    std::vector<std::pair<juce::String, juce::String>> marks;

    for (const auto& [placeholder, name] : names)
        marks.emplace_back ("<" + placeholder + ">", name);

    auto translated = juce::translate (sentence);

    // A translation that lost a mark would show its sentence without the name, which is often
    // what the sentence is about (the file that could not be written): the English sentence, which
    // holds the marks, tells it whole instead. A table that lost a mark is a fault to mend.
    for (const auto& mark : marks)
    {
        if (! translated.contains (mark.first))
        {
            jassertfalse;
            translated = sentence;
            break;
        }
    }

    // One pass from left to right, so that a name is never searched for marks itself.
    juce::String shown;
    auto rest = translated;

    for (;;)
    {
        int nearest = -1;
        const std::pair<juce::String, juce::String>* found = nullptr;

        for (const auto& mark : marks)
        {
            const auto at = rest.indexOf (mark.first);

            if (at >= 0 && (nearest < 0 || at < nearest))
            {
                nearest = at;
                found = &mark;
            }
        }

        if (found == nullptr)
            return shown + rest;

        shown << rest.substring (0, nearest) << found->second;
        rest = rest.substring (nearest + found->first.length());
    }
}
