/*
 * Loads embedded pictures by resource name through the framework's image cache, preferring a copy
 * with the interface language's prefix.
 */
#include "gui/ShellImages.h"

#include "gui/PictureLanguage.h"

#include "VornixBinaryData.h"

namespace
{
juce::Image loadEmbeddedResource (const juce::String& resourceName)
{
    int size = 0;
    if (const auto* data = VornixBinaryData::getNamedResource (resourceName.toRawUTF8(), size))
        return juce::ImageCache::getFromMemory (data, size);

    return {};
}
} // namespace

juce::Image loadShellImage (const char* embeddedName)
{
    const juce::String resourceName (embeddedName);

    // A translated picture that is not embedded or does not decode falls back to the plain
    // resource name below.
    if (const auto prefix = getPictureLanguagePrefix(); prefix.isNotEmpty())
        if (auto translated = loadEmbeddedResource (prefix + resourceName); translated.isValid())
            return translated;

    return loadEmbeddedResource (resourceName);
}
