/*
 * Picks the picture prefix from the installed translation's language name; empty without a
 * translation.
 */
#include "gui/PictureLanguage.h"

juce::String getPictureLanguagePrefix()
{
    const auto* mappings = juce::LocalisedStrings::getCurrentMappings();
    return mappings != nullptr && mappings->getLanguageName() == "Spanish" ? "es_" : "";
}
