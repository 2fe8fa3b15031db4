/*
 * Defers the error-and-home step through the message queue and runs it only if the screen still
 * exists.
 */
#include "lessons/LeaveWithError.h"

#include "media/ScreenHost.h"

void leaveScreenWithError (ScreenHost& shell, juce::Component& screen, const juce::String& message)
{
    juce::Component::SafePointer<juce::Component> stillThere (&screen);
    auto* top = &shell;
    juce::MessageManager::callAsync ([stillThere, top, message] {
        if (stillThere != nullptr)
            top->showErrorAndGoHome (message);
    });
}
