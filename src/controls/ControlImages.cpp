/*
 * Finds embedded pictures by file name in the generated resource tables and decodes them through
 * the image cache. load tries the language-prefixed name first, then the plain name; loadFrames
 * slices a vertical filmstrip.
 */
#include "ControlImages.h"

#include "gui/PictureLanguage.h"

#include "VornixBinaryData.h"

namespace
{
/** The picture embedded with exactly this file name, or a null image. */
juce::Image loadEmbeddedFile (const juce::String& fileName)
{
    // A linear search: the first entry with this name whose data is found wins.
    for (int i = 0; i < VornixBinaryData::namedResourceListSize; ++i)
    {
        if (fileName != VornixBinaryData::originalFilenames[i])
            continue;

        int size = 0;
        if (const auto* data = VornixBinaryData::getNamedResource (VornixBinaryData::namedResourceList[i], size))
            return juce::ImageCache::getFromMemory (data, size);
    }

    return {};
}
} // namespace

juce::Image ControlImages::load (const juce::String& fileName)
{
    // With an empty prefix, no translated version is tried.
    if (const auto prefix = getPictureLanguagePrefix(); prefix.isNotEmpty())
        if (auto translated = loadEmbeddedFile (prefix + fileName); translated.isValid())
            return translated;

    return loadEmbeddedFile (fileName);
}

juce::Array<juce::Image> ControlImages::loadFrames (const juce::String& fileName, int frameCount)
{
    juce::Array<juce::Image> frames;
    const auto strip = load (fileName);

    // A 120-pixel strip with 4 frames gives four 30-pixel frames; the same 4 frames from a
    // 130-pixel strip give an empty list.
    if (! strip.isValid() || frameCount <= 0 || strip.getHeight() % frameCount != 0)
        return frames;

    const int frameHeight = strip.getHeight() / frameCount;

    for (int i = 0; i < frameCount; ++i)
        frames.add (strip.getClippedImage ({ 0, i * frameHeight, strip.getWidth(), frameHeight }));

    return frames;
}
