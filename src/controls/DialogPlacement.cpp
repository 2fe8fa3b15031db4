#include "controls/DialogPlacement.h"

void centreDialogOverWindow (juce::TopLevelWindow& dialog, juce::Component* window, int width, int height)
{
    if (window != nullptr && window->isShowing())
        dialog.centreAroundComponent (window, width, height);
    else
        dialog.centreWithSize (width, height);
}
