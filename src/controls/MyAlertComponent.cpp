#include "MyAlertComponent.h"

#include "ControlImages.h"
#include "FontFaces.h"
#include "MyAlertWindow.h"
#include "MyImageButton.h"

namespace
{
    constexpr int kButtonTop = 136;
    constexpr int kChooseButtonTop = 134;
    constexpr int kButtonHeight = 32;
    constexpr int kWideButtonWidth = 62;
    constexpr int kButtonWidth = 57;

    /** The picture file of a word: "go back" -> "alert_go_back.png", pressed looks end in "_pressed". */
    juce::String imageFileFor (const juce::String& word, bool pressed)
    {
        return "alert_" + word.replaceCharacter (' ', '_') + (pressed ? "_pressed" : "") + ".png";
    }
}

const juce::StringArray& MyAlertComponent::getButtonWords()
{
    static const juce::StringArray words { "close", "reset", "new", "yes", "no", "resume", "stay", "go back",
                                           "switch", "cancel", "restart", "find", "import", "choose", "load" };
    return words;
}

MyAlertComponent::MyAlertComponent (bool twoButtonsShown, const juce::String& title, const juce::String& yes,
                                    const juce::String& message, const juce::String& no)
    : twoButtons (twoButtonsShown),
      yesWord (yes),
      noWord (no)
{
    background = ControlImages::load ("alert_background.png");

    for (const auto& word : getButtonWords())
    {
        buttonImages[word] = ControlImages::load (imageFileFor (word, false));
        buttonImages[word + "P"] = ControlImages::load (imageFileFor (word, true));
    }

    yesButton = std::make_unique<MyImageButton> ("yesButton");
    setUpButton (*yesButton, yesWord, yesButtonY);

    noButton = std::make_unique<MyImageButton> ("noButton");
    setUpButton (*noButton, noWord, noButtonY);

    titleLabel = std::make_unique<juce::Label> ("titleLabel", title);
    addAndMakeVisible (*titleLabel);
    titleLabel->setFont (FontFaces::getFont (FontFaces::arialFamily, 18.0f, juce::Font::bold));
    titleLabel->setJustificationType (juce::Justification::centredBottom);
    titleLabel->setEditable (false, false, false);
    titleLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    titleLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));

    messageLabel = std::make_unique<juce::Label> ("messageLabel", message);
    addAndMakeVisible (*messageLabel);
    messageLabel->setFont (FontFaces::getFont (FontFaces::arialFamily, 14.0f, juce::Font::plain));
    messageLabel->setJustificationType (juce::Justification::centredTop);
    messageLabel->setEditable (false, false, false);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xff434343));
    messageLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    messageLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));

    setBounds (getX(), getY(), kWidth, kHeight);
}

MyAlertComponent::~MyAlertComponent() = default;

void MyAlertComponent::setUpButton (MyImageButton& button, const juce::String& word, int& top)
{
    addAndMakeVisible (button);
    MyImageButton::assignImages (button, getButtonImage (word), getButtonImage (word + "P"));

    if (word == "choose")
        top = kChooseButtonTop;

    button.addListener (this);
}

juce::Image MyAlertComponent::getButtonImage (const juce::String& name) const
{
    const auto found = buttonImages.find (name);
    return found != buttonImages.end() ? found->second : juce::Image();
}

int MyAlertComponent::getButtonWidth (const juce::String& word)
{
    return (word == "go back" || word == "restart") ? kWideButtonWidth : kButtonWidth;
}

void MyAlertComponent::paint (juce::Graphics& g)
{
    g.drawImage (background, juce::Rectangle<float> (0.0f, 0.0f, (float) kWidth, (float) kHeight),
                 juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void MyAlertComponent::resized()
{
    titleLabel->setBounds (84, 10, 440, 50);
    messageLabel->setBounds (112, 80, 392, 44);

    if (twoButtons)
    {
        yesButton->setBounds (237, yesButtonY, getButtonWidth (yesWord), kButtonHeight);
        noButton->setBounds (317, noButtonY, getButtonWidth (noWord), kButtonHeight);
    }
    else
    {
        yesButton->setBounds (269, yesButtonY, getButtonWidth (yesWord), kButtonHeight);
    }

    centreWithSize (kWidth, kHeight);
}

void MyAlertComponent::buttonClicked (juce::Button* button)
{
    auto* window = findParentComponentOfClass<MyAlertWindow>();

    if (window == nullptr)
        return;

    if (window->result != nullptr)
        *window->result = (button == yesButton.get());

    window->setVisible (false);
}
