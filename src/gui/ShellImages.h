#pragma once

#include <juce_graphics/juce_graphics.h>

/** The shell's embedded pictures (header, home and standalone screens, chooser arrow) by
    resource name, e.g. "shell_start_lesson_png", decoded once through the framework's image
    cache, in the interface's language where a picture carries words. A name that is not
    embedded gives a null image. */
juce::Image loadShellImage (const char* embeddedName);
