#pragma once

#include <juce_core/juce_core.h>

/*  The accent keys of European keyboard layouts, "dead" keys such as the Spanish
    layout's ´ and ¨: pressed alone they type nothing and the accent waits for the
    next letter, which then takes it (´ then a types á, ¨ then U types Ü). Pressed
    twice, or followed by a space, the accent is typed on its own; a letter that
    does not take that accent is typed plain. Knows the accented letters of
    Latin-1; other dead keys of a layout wait and then type the plain letter.

    Keys are X keysyms. One composer serves the whole keyboard; it knows nothing of
    fields, so its user drops a waiting accent when the typing moves elsewhere. Message
    thread.
*/
class DeadKeyComposer
{
public:
    DeadKeyComposer() = default;

    /** Whether the keysym is an accent key that waits for its letter. */
    static bool isDeadKey (unsigned long keysym);

    /** A dead key went down: the character to type now (the accent itself when the same
        accent was already waiting), or 0 while the accent waits for its letter. */
    juce::juce_wchar deadKeyPressed (unsigned long keysym);

    /** A key typed `character`: what to type instead (the accented letter or the accent
        when an accent was waiting, else the character itself). Ends any wait. */
    juce::juce_wchar characterTyped (juce::juce_wchar character);

    /** Drops a waiting accent: a key that types nothing (an arrow or a function key) came,
        or the typing moved to another place. */
    void forgetWaitingAccent() { waitingAccent = 0; }

    bool hasWaitingAccent() const { return waitingAccent != 0; }

private:
    unsigned long waitingAccent = 0;

    JUCE_DECLARE_NON_COPYABLE (DeadKeyComposer)
};
