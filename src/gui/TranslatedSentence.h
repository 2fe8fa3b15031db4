#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

/** `sentence` in the interface language, with `name` put where the sentence marks it as
    "<placeholder>" (`placeholder` "file" marks "<file>"). The table holds the sentence with its
    placeholder, so one entry serves every name, and the name itself (a path, a pack, a user's own
    word) is never looked up; the translation may move the placeholder where its grammar wants it.
    A translation without the mark is not shown: the English sentence is, with the name in it (a
    debug build stops there). */
juce::String translateWithName (const juce::String& sentence, const juce::String& placeholder,
                                const juce::String& name);

/** As translateWithName, for a sentence with several marks, each given as (placeholder, name).
    A name is put in once, where its mark stands: a name that holds a mark's text is not read
    again. */
juce::String translateWithNames (const juce::String& sentence,
                                 std::initializer_list<std::pair<juce::String, juce::String>> names);
