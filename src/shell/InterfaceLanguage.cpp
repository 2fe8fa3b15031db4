/*
 * Chooses the interface language from the desktop locale variables. It then installs the embedded
 * Spanish table as the current translation mappings, or clears the mappings so the English texts
 * show as written.
 */
#include "shell/InterfaceLanguage.h"

#include "VornixBinaryData.h"

juce::String getDesktopLocale()
{
    for (const auto* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});
        if (value.isNotEmpty())
            return value;
    }
    return {};
}

bool isSpanishLocale (const juce::String& locale)
{
    // A case-sensitive prefix test, so both "es_ES.UTF-8" and "es" match, and an empty locale
    // never does.
    return locale.startsWith ("es");
}

juce::String getSpanishTranslationText()
{
    return juce::String::fromUTF8 (VornixBinaryData::spanish_txt, VornixBinaryData::spanish_txtSize);
}

void installInterfaceLanguage (const juce::String& locale)
{
    if (isSpanishLocale (locale))
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (getSpanishTranslationText(), false));
    else
        juce::LocalisedStrings::setCurrentMappings (nullptr);
}
