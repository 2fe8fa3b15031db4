#pragma once

#include <juce_core/juce_core.h>

/** "es_" while the Spanish interface is installed, else empty: the prefix of the embedded
    pictures that carry words, which come in a Spanish version too. Message thread only. */
juce::String getPictureLanguagePrefix();
