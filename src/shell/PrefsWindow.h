#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TopComponent;

/*  The modal "Preferences" window: usage information, the "Try Again" button
    and the response volume. */
class PrefsWindow : public juce::DialogWindow
{
public:
    explicit PrefsWindow (TopComponent& top, bool runModally = true);
    ~PrefsWindow() override;

    void closeButtonPressed() override;

private:
    TopComponent& owner;
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrefsWindow)
};
