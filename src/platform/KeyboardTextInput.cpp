#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/KeyboardTextInput.h"

#include "platform/DeadKeyComposer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/*  The layer swaps one entry of juce::X11Symbols, the framework's private table of X
    functions, and counts on the framework calling that entry for every key press with a
    buffer of its own that may be written. Both are how the framework version checked
    below declares and calls it; another version may rename, retype or bypass the entry,
    so the build stops until someone has compared.
*/
static_assert (JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
               "KeyboardTextInput replaces juce::X11Symbols::xLookupString as JUCE 7.0.5 declares and calls it: "
               "check both in this JUCE version, then update this check");

namespace
{
using FrameworkLookup = juce::X11Symbols::XLookupString;

/** Where an accent began to wait: the component that had the keyboard focus and how many
    mouse presses the program had seen. The accent belongs to that field alone; once the focus
    is elsewhere or the mouse was pressed, the letter that follows is typed for something else
    (another field, a moved caret) and must not take it. */
class AccentPlace
{
public:
    static AccentPlace here()
    {
        return {juce::Component::getCurrentlyFocusedComponent(),
                juce::Desktop::getInstance().getMouseButtonClickCounter()};
    }

    /** Whether the focus is still on the field (not deleted since) and no press came between. */
    bool isStillHere() const
    {
        const auto now = here();
        return focus != nullptr && focus == now.focus && mousePresses == now.mousePresses;
    }

private:
    AccentPlace (juce::Component* focused, int presses) : focus (focused), mousePresses (presses) {}

    juce::Component::SafePointer<juce::Component> focus;
    int mousePresses;
};

/** The framework calls the lookup through a plain function pointer, which carries no
    object: the composer of the keyboard, where its accent waits and the lookup it
    replaced live here. */
struct KeyboardTextState
{
    FrameworkLookup replacedLookup = nullptr;
    DeadKeyComposer composer;
    std::optional<AccentPlace> waitingAccentPlace;
};

KeyboardTextState& getState()
{
    static KeyboardTextState state;
    return state;
}

/** The character a keysym stands for; 0 for keys that type nothing. */
juce::juce_wchar characterOfKeysym (KeySym keysym)
{
    constexpr KeySym kUnicodeKeysymOffset = 0x01000000; // keysyms of any Unicode character
    constexpr KeySym kFirstUnicodeKeysym = kUnicodeKeysymOffset + 0x100;
    constexpr KeySym kLastUnicodeKeysym = kUnicodeKeysymOffset + 0x10ffff;
    constexpr juce::juce_wchar kEuroSign = 0x20ac;

    // Latin-1's printable keysyms are their own code points.
    if ((keysym >= XK_space && keysym <= XK_asciitilde) || (keysym >= XK_nobreakspace && keysym <= XK_ydiaeresis))
        return (juce::juce_wchar)keysym;

    if (keysym >= kFirstUnicodeKeysym && keysym <= kLastUnicodeKeysym)
        return (juce::juce_wchar) (keysym - kUnicodeKeysymOffset);

    if (keysym == XK_EuroSign)
        return kEuroSign;

    return 0;
}

/** What the key typed, from what X wrote and the keysym; 0 for nothing. */
juce::juce_wchar characterOfKey (KeySym keysym, const char* bytes, int length)
{
    // ASCII, control characters included, is right as X gives it (Ctrl+C is 3).
    if (length == 1 && (unsigned char)bytes[0] < 0x80)
        return (juce::juce_wchar) (unsigned char)bytes[0];

    if (const auto character = characterOfKeysym (keysym))
        return character;

    // A keysym of an older national set: right when X wrote it in UTF-8.
    if (length > 0 && juce::CharPointer_UTF8::isValidString (bytes, length))
        return *juce::CharPointer_UTF8 (bytes);

    return 0;
}

/** Writes the character as UTF-8 and ends the text; the number of bytes written. */
int writeCharacter (char* buffer, int size, juce::juce_wchar character)
{
    if (character == 0 || size < 1)
    {
        if (size > 0)
            buffer[0] = 0;
        return 0;
    }

    const auto needed = (int)juce::CharPointer_UTF8::getBytesRequiredFor (character);
    if (needed >= size)
    {
        buffer[0] = 0;
        return 0;
    }

    juce::CharPointer_UTF8 writer (buffer);
    writer.write (character);
    writer.writeNull();
    return needed;
}

int lookUpKeyText (XKeyEvent* event, const char* frameworkBuffer, int size, KeySym* keysymOut, XComposeStatus* status)
{
    auto& state = getState();
    // The framework hands its own writable buffer; its table declares it const.
    auto* buffer = const_cast<char*> (frameworkBuffer);

    KeySym keysym = NoSymbol;
    const int length = state.replacedLookup (event, buffer, size, &keysym, status);

    if (keysymOut != nullptr)
        *keysymOut = keysym;

    if (state.composer.hasWaitingAccent() && !state.waitingAccentPlace->isStillHere())
        state.composer.forgetWaitingAccent();

    // Shift or AltGr between an accent and its letter leave the accent waiting.
    if (IsModifierKey (keysym))
        return length;

    if (DeadKeyComposer::isDeadKey (keysym))
    {
        const auto typed = state.composer.deadKeyPressed (keysym);
        state.waitingAccentPlace = AccentPlace::here();
        return writeCharacter (buffer, size, typed);
    }

    const auto character = characterOfKey (keysym, buffer, length);

    if (character == 0)
    {
        state.composer.forgetWaitingAccent();
        return writeCharacter (buffer, size, 0);
    }

    return writeCharacter (buffer, size, state.composer.characterTyped (character));
}
} // namespace

bool installKeyboardTextInput()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* symbols = juce::X11Symbols::getInstanceWithoutCreating();

    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr || symbols == nullptr)
        return false;

    if (symbols->xLookupString != &lookUpKeyText)
    {
        getState().replacedLookup = symbols->xLookupString;
        symbols->xLookupString = &lookUpKeyText;
    }

    return true;
}
