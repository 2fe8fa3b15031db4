#pragma once

#include <juce_core/juce_core.h>

/** `sentence` in the interface language, with `name` put where the sentence marks it as
    "<placeholder>" (`placeholder` "file" marks "<file>"). The table holds the sentence with its
    placeholder, so one entry serves every name, and the name itself (a path, a pack, a user's own
    word) is never looked up; the translation may move the placeholder where its grammar wants it.
    A translation without the mark is not shown: the English sentence is, with the name in it (a
    debug build stops there). */
juce::String translateWithName (const juce::String& sentence, const juce::String& placeholder,
                                const juce::String& name);
