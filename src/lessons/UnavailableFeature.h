#pragma once

#include <juce_core/juce_core.h>

class ScreenHost;

/** Tells the user that `feature` (favourites, score sharing) is not in this version of the program. */
void showUnavailableFeatureNotice (ScreenHost& shell, const juce::String& feature);
