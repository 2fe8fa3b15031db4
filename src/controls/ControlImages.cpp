#include "ControlImages.h"

#include "VornixBinaryData.h"

juce::Image ControlImages::load (const juce::String& fileName)
{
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

juce::Array<juce::Image> ControlImages::loadFrames (const juce::String& fileName, int frameCount)
{
    juce::Array<juce::Image> frames;
    const auto strip = load (fileName);

    if (! strip.isValid() || frameCount <= 0 || strip.getHeight() % frameCount != 0)
        return frames;

    const int frameHeight = strip.getHeight() / frameCount;

    for (int i = 0; i < frameCount; ++i)
        frames.add (strip.getClippedImage ({ 0, i * frameHeight, strip.getWidth(), frameHeight }));

    return frames;
}
