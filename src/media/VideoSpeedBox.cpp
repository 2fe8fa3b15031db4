#include "media/VideoSpeedBox.h"

#include "controls/ControlImages.h"

namespace
{
    const juce::Colour kTextColour (0xffd8d8d8);
}

VideoSpeedBox::VideoSpeedBox()
    : MyComboBox ("videoSpeed", backgroundImages, "light")
{
    backgroundImages[0] = ControlImages::load ("media_speed_box.png");
    placement = juce::RectanglePlacement::stretchToFit;
    showArrow = true;
    stretchImages();
    setColour (juce::ComboBox::textColourId, kTextColour);

    const char* speeds[] = { "0.50", "1.00", "1.25", "1.50", "2.00" };
    for (int i = 0; i < (int) std::size (speeds); ++i)
        addItem (speeds[i], i + 1);

    setSelectedId (kNormalSpeedId, juce::sendNotificationAsync);

    caption.setFont (juce::Font ("Arial", 10.0f, juce::Font::plain));
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false);
    caption.setColour (juce::Label::textColourId, kTextColour);
    caption.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    caption.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    caption.attachToComponent (this, false);
}

VideoSpeedBox::~VideoSpeedBox() = default;

float VideoSpeedBox::getSelectedRate() const
{
    const auto rate = getText().getFloatValue();
    return rate > 0.0f ? rate : 1.0f;
}
