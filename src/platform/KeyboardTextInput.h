#pragma once

/*  Typing beyond ASCII on X11. The framework turns each key press into text with
    XLookupString and reads the bytes it gets as UTF-8; without an input method,
    XLookupString gives Latin-1 bytes, or nothing, for letters such as ñ and ¿, and
    gives the accent keys of a layout (´, ¨) characters of their own instead of
    waiting for the letter. So a Spanish keyboard typed "Íñigo" as "4Iigo".

    This replaces that one lookup in the framework's table of X functions: a key
    types the character of its keysym, as the layout gives it (Latin-1, Unicode
    keysyms and the euro sign), accents wait for their letter (DeadKeyComposer), and
    ASCII and control keys (Ctrl+C, Return) stay exactly as X gives them. An accent
    waits only in the field where it was pressed: a key that comes once the keyboard
    focus is elsewhere, or after a mouse press, finds it forgotten. Every text field of
    the program types through it. Message thread, as the framework's key handling.
*/

/** Puts the lookup in place for the program's display connection; true when it is in place.
    Safe to call again; does nothing (false) without a display. */
bool installKeyboardTextInput();
