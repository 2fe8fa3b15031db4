/*
 * Checks the dead-key composer with no display by feeding it scripted key events and collecting
 * what it types. Each Key is one event, built by accent, letter or movingAway. kCompositions pairs
 * a sequence of keys with the UTF-8 text it should produce. compose drives a fresh composer
 * through one sequence, sending each key to forgetWaitingAccent, deadKeyPressed or characterTyped,
 * and keeps only the nonzero characters returned. The second test checks which keysyms isDeadKey
 * accepts, and how hasWaitingAccent changes around a single accent.
 */
#include "platform/DeadKeyComposer.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <vector>

/*  The accent keys of a layout as the composer sees them, key by key: no display needed. */

namespace
{
/** One key: an accent key (its keysym), a key that typed a character, or the typing moving
    elsewhere (a key that types nothing, another field). */
struct Key
{
    // A nonzero keysym marks an accent key; compose tests movesAway first, then this field, and
    // only then uses character.
    unsigned long deadKey = 0;
    juce::juce_wchar character = 0;
    bool movesAway = false;
};

Key accent (unsigned long keysym)
{
    return {keysym, 0, false};
}
Key letter (juce::juce_wchar character)
{
    return {0, character, false};
}
Key movingAway()
{
    return {0, 0, true};
}

// One named case: the keys in order and the text they must type, written as UTF-8. The name is
// streamed into the failure message.
struct Composition
{
    const char* name;
    std::vector<Key> keys;
    const char* typed;
};

// Each expected string is what the composer returns, in order. In the third case, acute twice
// gives one acute mark, diaeresis then space gives the diaeresis mark, and grave then space gives
// the grave mark.
const Composition kCompositions[] = {
    {"acute on small and capital vowels",
     {accent (XK_dead_acute), letter ('a'), accent (XK_dead_acute), letter ('E'), accent (XK_dead_acute), letter ('y')},
     "áÉý"},
    {"every accent of Latin-1 on its letters",
     {accent (XK_dead_grave), letter ('e'), accent (XK_dead_circumflex), letter ('O'), accent (XK_dead_tilde),
      letter ('n'), accent (XK_dead_tilde), letter ('N'), accent (XK_dead_diaeresis), letter ('u'),
      accent (XK_dead_diaeresis), letter ('y'), accent (XK_dead_abovering), letter ('A'), accent (XK_dead_cedilla),
      letter ('c')},
     "èÔñÑüÿÅç"},
    {"an accent alone: twice, or before a space",
     {accent (XK_dead_acute), accent (XK_dead_acute), accent (XK_dead_diaeresis), letter (' '), accent (XK_dead_grave),
      letter (' ')},
     "´¨`"},
    {"the accent typed alone waits no more", {accent (XK_dead_acute), accent (XK_dead_acute), letter ('a')}, "´a"},
    {"a letter that takes no accent comes plain", {accent (XK_dead_acute), letter ('b'), letter ('e')}, "be"},
    {"a second accent replaces the first", {accent (XK_dead_acute), accent (XK_dead_diaeresis), letter ('u')}, "ü"},
    {"an accent of no Latin-1 letter waits, then types the letter plain",
     {accent (XK_dead_macron), letter ('a'), accent (XK_dead_macron), accent (XK_dead_macron)},
     "a¯"},
    {"an accent the composer does not know types nothing, even twice",
     {accent (XK_dead_hook), letter ('a'), accent (XK_dead_hook), accent (XK_dead_hook), letter ('e')},
     "ae"},
    {"moving away drops the waiting accent",
     {accent (XK_dead_acute), movingAway(), letter ('e'), accent (XK_dead_tilde), movingAway(), letter (' ')},
     "e "},
    {"no accent, no change", {letter ('a'), letter (U'ñ'), letter ('?')}, "añ?"},
};

// Each call starts a fresh composer so no accent is carried over from another case. A zero return
// means the key typed nothing yet. For example, accent (XK_dead_acute) returns 0 while the accent
// waits, and letter ('a') then returns the composed character.
juce::String compose (const std::vector<Key>& keys)
{
    DeadKeyComposer composer;
    juce::String typed;

    for (const auto& key : keys)
    {
        juce::juce_wchar character = 0;

        if (key.movesAway)
            composer.forgetWaitingAccent();
        else if (key.deadKey != 0)
            character = composer.deadKeyPressed (key.deadKey);
        else
            character = composer.characterTyped (key.character);

        if (character != 0)
            typed += juce::String::charToString (character);
    }

    return typed;
}
} // namespace

TEST (DeadKeyComposer, TypesWhatTheAccentKeysAndLettersMakeTogether)
{
    for (const auto& composition : kCompositions)
        EXPECT_EQ (compose (composition.keys), juce::String::fromUTF8 (composition.typed)) << composition.name;
}

TEST (DeadKeyComposer, KnowsTheAccentKeysAndWhenOneWaits)
{
    // XK_dead_hook counts as a dead key even though the table shows the composer types nothing for
    // it.
    for (const auto keysym :
         {XK_dead_grave, XK_dead_acute, XK_dead_diaeresis, XK_dead_hook, XK_dead_longsolidusoverlay})
        EXPECT_TRUE (DeadKeyComposer::isDeadKey (keysym)) << keysym;

    // The spacing accents and plain letters type at once.
    for (const auto keysym : {XK_acute, XK_diaeresis, XK_grave, XK_a, XK_Shift_L, XK_ISO_Level3_Shift})
        EXPECT_FALSE (DeadKeyComposer::isDeadKey (keysym)) << keysym;

    // deadKeyPressed returns 0 while the accent waits. forgetWaitingAccent clears the accent, the
    // same call compose makes when the typing moves away.
    DeadKeyComposer composer;
    EXPECT_FALSE (composer.hasWaitingAccent());
    EXPECT_EQ (composer.deadKeyPressed (XK_dead_acute), 0u);
    EXPECT_TRUE (composer.hasWaitingAccent());
    composer.forgetWaitingAccent();
    EXPECT_FALSE (composer.hasWaitingAccent());
}
