#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Decodes the pictures embedded in the program (resources/images) through the
    framework's image cache, so every widget shares one decoded copy. A name that
    is not embedded gives a null image; callers treat that as "no picture".

    Pictures that carry words come in a Spanish version too ("es_" before the
    name); while the Spanish interface is installed, that version is given
    wherever one is embedded, so callers always ask for the English name.
*/
class ControlImages
{
public:
    /** The embedded picture with this file name, e.g. "tick_on.png". */
    static juce::Image load (const juce::String& fileName);

    /** A filmstrip picture cut into `frameCount` frames of equal height, top to bottom.
        Gives an empty list when the picture is missing or not divisible into the frames. */
    static juce::Array<juce::Image> loadFrames (const juce::String& fileName, int frameCount);
};
