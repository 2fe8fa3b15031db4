#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A thin light strip ("bgSliver") beside the side panel of the challenge and
    standalone screens.
*/
class BackgroundSliver : public juce::Component
{
public:
    BackgroundSliver();
    ~BackgroundSliver() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackgroundSliver)
};
