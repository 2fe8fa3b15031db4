#include "lessons/LeaveWithError.h"

#include "shell/TopComponent.h"

void leaveScreenWithError (TopComponent& shell, juce::Component& screen, const juce::String& message)
{
    juce::Component::SafePointer<juce::Component> stillThere (&screen);
    auto* top = &shell;
    juce::MessageManager::callAsync ([stillThere, top, message] {
        if (stillThere != nullptr)
            top->showErrorAndGoHome (message);
    });
}
