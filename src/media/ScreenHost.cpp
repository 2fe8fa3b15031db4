#include "media/ScreenHost.h"

// Maps a star count to the header's word; below zero reads as none, above three as three.
juce::String ScreenHost::getStarWord (int stars)
{
    if (stars <= 0)
        return "You can do better";
    if (stars == 1)
        return "Not Bad";
    if (stars == 2)
        return "Good Job!";
    return "Perfect!";
}
