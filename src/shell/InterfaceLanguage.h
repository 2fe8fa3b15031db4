#pragma once

#include <juce_core/juce_core.h>

/*  The interface language. The program's texts are written in English and pass
    through juce::translate; on a Spanish desktop the embedded Spanish table is
    installed before any window exists. Texts sent to the web services and the
    alert button words never pass through it.
*/

/** The desktop's locale: the first non-empty of LC_ALL, LC_MESSAGES and LANG. */
juce::String getDesktopLocale();

/** Whether a locale name ("es_ES.UTF-8", "es") asks for the Spanish interface. */
bool isSpanishLocale (const juce::String& locale);

/** The embedded Spanish table, in the framework's localised-strings format. */
juce::String getSpanishTranslationText();

/** Installs the Spanish table when the locale is Spanish, none otherwise (English). */
void installInterfaceLanguage (const juce::String& locale);
