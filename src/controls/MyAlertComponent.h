#pragma once

#include <map>
#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

class MyImageButton;

/*  The content of the program's alert: background picture, title, message and
    one or two buttons whose pictures are chosen by their words. Built only by
    MyAlertWindow; a click writes the answer into the window and hides it.
*/
class MyAlertComponent : public juce::Component,
                         public juce::Button::Listener
{
public:
    static constexpr int kWidth = 587;
    static constexpr int kHeight = 216;

    MyAlertComponent (bool twoButtons, const juce::String& title, const juce::String& yesWord,
                      const juce::String& message, const juce::String& noWord);
    ~MyAlertComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    /** The picture of a button word, or of its pressed look for the word + "P";
        a null image for any other word. */
    juce::Image getButtonImage (const juce::String& name) const;

    /** 62 for "go back" and "restart", else 57. */
    static int getButtonWidth (const juce::String& word);

    /** The words that have pictures. */
    static const juce::StringArray& getButtonWords();

    bool twoButtons;
    int yesButtonY = 136;
    int noButtonY = 136;
    int width = kWidth;
    int height = kHeight;
    juce::String yesWord, noWord;
    juce::Image background;
    std::unique_ptr<juce::Label> titleLabel, messageLabel;
    std::map<juce::String, juce::Image> buttonImages;
    std::unique_ptr<MyImageButton> yesButton, noButton;

private:
    void setUpButton (MyImageButton& button, const juce::String& word, int& top);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAlertComponent)
};
