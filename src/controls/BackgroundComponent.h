#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The light side panel of the challenge and standalone screens, with a divider
    and an optional highlight picture laid around one of the screen's controls.
*/
class BackgroundComponent : public juce::Component
{
public:
    explicit BackgroundComponent (const juce::String& name);
    ~BackgroundComponent() override;

    void paint (juce::Graphics&) override;

    juce::Image highlightImage;
    juce::Component* highlightTarget = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundComponent)
};
