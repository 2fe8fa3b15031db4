#pragma once

#include <map>
#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/WholeLinesLabel.h"

class MyImageButton;

/*  The content of the program's alert: background picture, title, message and
    one or two buttons whose pictures are chosen by their words. Built only by
    MyAlertWindow; a click writes the answer into the window and hides it.

    The message is drawn in whole lines, never squeezed (WholeLinesLabel). The
    alert is 587 x 216 while its message takes at most the two lines of that
    picture; a longer one (a list of folders, one a line) makes it
    taller, the buttons moving down, up to the height of the screen it opens
    on; a message taller still scrolls inside it. A line that names a path
    ("Presets/Bass (your own)") makes it wider, up to the screen's width, so
    the path reads on one line.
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

    /** The message's room at the alert's smallest: what its picture leaves between the title's
        rule and the buttons. */
    static constexpr int kMessageMinWidth = 392;
    static constexpr int kMessageMinHeight = 44;
    /** Room kept free above and below an alert as tall as its screen allows. */
    static constexpr int kScreenMargin = 40;

    bool twoButtons;
    int yesButtonY = 136;
    int noButtonY = 136;
    int width = kWidth;
    int height = kHeight;
    juce::String yesWord, noWord;
    juce::Image background;
    std::unique_ptr<juce::Label> titleLabel;
    /** Shown in messageView. */
    std::unique_ptr<WholeLinesLabel> messageLabel;
    /** Holds the message; scrolls it when the screen has no room for all of it. */
    std::unique_ptr<juce::Viewport> messageView;
    /** The size the message is shown in: 392 x kMessageMinHeight and up. */
    int messageWidth = kMessageMinWidth;
    int messageHeight = kMessageMinHeight;
    std::map<juce::String, juce::Image> buttonImages;
    std::unique_ptr<MyImageButton> yesButton, noButton;

private:
    /** Sizes the message for a screen of `screenArea`, and the alert, its buttons and picture around it. */
    void fitMessage (juce::Rectangle<int> screenArea);
    void setUpButton (MyImageButton& button, const juce::String& word, int& top);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAlertComponent)
};
