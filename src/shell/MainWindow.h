#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's one main window: "Vornix", native title bar, minimise and close. */
class MainWindow : public juce::DocumentWindow
{
public:
    MainWindow();

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
