/*
 * Loads a named embedded picture through the control images' resource loader.
 */
#include "controls/ShellImages.h"

#include "controls/ControlImages.h"

juce::Image loadShellImage (const char* embeddedName)
{
    return ControlImages::loadResource (embeddedName);
}
