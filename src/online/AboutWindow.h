#pragma once

#include "controls/MyImageButton.h"
#include "controls/PopupContent.h"

/*  The "About Vornix" window: the product name, the version and a read-only
    box with the text the shell gives (the installed lesson packs). Modal in
    its constructor; its close button, Escape and the content's own close key
    all hide it, which ends the modal loop. The opener deletes it after.
*/

/** A read-only, scrolling text box painted on two pictures of its own. */
class AboutTextEditor final : public juce::TextEditor
{
public:
    explicit AboutTextEditor (const juce::String& name);

    void paint (juce::Graphics&) override;

private:
    juce::Image back, frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutTextEditor)
};

class AboutComponent final : public PopupContent,
                             private juce::Button::Listener
{
public:
    explicit AboutComponent (const juce::String& text);
    ~AboutComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label synLabel, versionLabell, companyLabel;
    AboutTextEditor aboutTextEditor { "aboutTextEditor" };
    MyImageButton closeButton { "closeButton" };

    static constexpr int kWidth = 600;
    static constexpr int kHeight = 300;

private:
    void buttonClicked (juce::Button*) override;

    juce::Image background, logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};

class AboutWindow final : public juce::DialogWindow
{
public:
    /** Shows `text` centred over `mainWindow` and runs the modal loop; returns once the window is hidden. */
    AboutWindow (const juce::String& text, juce::Component* mainWindow);
    ~AboutWindow() override;

    void closeButtonPressed() override;

    AboutComponent* getAboutComponent() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};
