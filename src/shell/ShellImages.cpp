/*
 * Decodes an embedded image by name through the image cache; unknown names yield null.
 */
#include "shell/ShellImages.h"

#include "VornixBinaryData.h"

juce::Image loadShellImage (const char* embeddedName)
{
    int size = 0;
    if (auto* data = VornixBinaryData::getNamedResource (embeddedName, size))
        return juce::ImageCache::getFromMemory (data, size);

    return {};
}
