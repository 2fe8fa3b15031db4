/*
 * Composes accented characters from X11 dead keys: a dead key press is remembered, and the next
 * typed character is combined with it through the accent table. Pressing the same dead key twice
 * types the accent's spacing form.
 */
#include "platform/DeadKeyComposer.h"

#include <X11/keysym.h>

namespace
{
/** One accent key: what it types alone, and its letters as pairs of plain and accented. */
struct Accent
{
    unsigned long keysym;
    juce::juce_wchar spacingForm;
    const char32_t* plainThenAccented;
};

// Each string alternates plain and accented letters, so for the grave key "e" becomes "è".
constexpr Accent kAccents[] = {
    {XK_dead_grave, U'`', U"AÀEÈIÌOÒUÙaàeèiìoòuù"},
    {XK_dead_acute, U'´', U"AÁEÉIÍOÓUÚYÝaáeéiíoóuúyý"},
    {XK_dead_circumflex, U'^', U"AÂEÊIÎOÔUÛaâeêiîoôuû"},
    {XK_dead_tilde, U'~', U"AÃNÑOÕaãnñoõ"},
    {XK_dead_diaeresis, U'¨', U"AÄEËIÏOÖUÜaäeëiïoöuüyÿ"},
    {XK_dead_abovering, U'°', U"AÅaå"},
    {XK_dead_cedilla, U'¸', U"CÇcç"},
    {XK_dead_macron, U'¯', U""},
};

const Accent* findAccent (unsigned long keysym)
{
    for (const auto& accent : kAccents)
        if (accent.keysym == keysym)
            return &accent;

    return nullptr;
}

juce::juce_wchar accentedLetter (const Accent& accent, juce::juce_wchar letter)
{
    // The walk stops at either terminator, so an odd last character is never read as a pair.
    for (auto* pair = accent.plainThenAccented; pair[0] != 0 && pair[1] != 0; pair += 2)
        if ((juce::juce_wchar)pair[0] == letter)
            return (juce::juce_wchar)pair[1];

    return 0;
}
} // namespace

bool DeadKeyComposer::isDeadKey (unsigned long keysym)
{
    // The range covers dead keys that kAccents lacks; those are waited on but compose nothing.
    return keysym >= XK_dead_grave && keysym <= XK_dead_longsolidusoverlay;
}

juce::juce_wchar DeadKeyComposer::deadKeyPressed (unsigned long keysym)
{
    // A second press of the waiting key clears it: grave twice gives "`".
    if (waitingAccent == keysym)
    {
        waitingAccent = 0;
        const auto* accent = findAccent (keysym);
        return accent != nullptr ? accent->spacingForm : 0;
    }

    // A different dead key replaces the waiting one and types nothing.
    waitingAccent = keysym;
    return 0;
}

juce::juce_wchar DeadKeyComposer::characterTyped (juce::juce_wchar character)
{
    const auto* accent = findAccent (waitingAccent);
    // Cleared first, so the accent applies to one character only.
    waitingAccent = 0;

    if (accent == nullptr)
        return character;

    if (character == ' ')
        return accent->spacingForm;

    const auto accented = accentedLetter (*accent, character);
    // A letter with no accented form comes through plain, and the accent is dropped.
    return accented != 0 ? accented : character;
}
