#include "shell/MainWindow.h"

namespace
{
constexpr int kInitialWidth = 672 + 320;
constexpr int kInitialHeight = 662;
} // namespace

MainWindow::MainWindow()
    : juce::DocumentWindow ("Vornix",
                            juce::Colours::black,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    centreWithSize (kInitialWidth, kInitialHeight);
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
