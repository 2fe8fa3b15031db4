/*
 * Sets up the video speed combo box: a stretched background image with an arrow, the speeds "0.50"
 * to "2.00" as items 1 to 5, and a caption label. "1.00" is item 2, kNormalSpeedId, and is chosen
 * with an asynchronous notification. placeWithCaption sizes the box and centres the caption below
 * it, and getSelectedRate turns the chosen text into a factor.
 */
#include "media/VideoSpeedBox.h"

#include "controls/ControlImages.h"

namespace
{
    const juce::Colour kTextColour (0xffd8d8d8);
    constexpr int kWidth = 50;
    constexpr int kHeight = 25;
    constexpr int kCaptionGap = 5;
    constexpr int kCaptionHeight = 10;
    // Wider than the box and without side margins, so that the caption's longer
    // translations stand whole under it.
    constexpr int kCaptionWidth = 60;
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
    caption.setBorderSize ({ 1, 0, 1, 0 });
    caption.setEditable (false);
    caption.setColour (juce::Label::textColourId, kTextColour);
    caption.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    caption.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    caption.attachToComponent (this, false);
}

VideoSpeedBox::~VideoSpeedBox() = default;

void VideoSpeedBox::placeWithCaption (int x, int y)
{
    setBounds (x, y, kWidth, kHeight);
    // The caption is 10 px wider than the box and centred on it: a box at x 100 is 50 wide with
    // its centre at 125, so the caption spans 95 to 155, 5 px below the box.
    caption.setBounds (getBounds().getCentreX() - kCaptionWidth / 2, getBottom() + kCaptionGap, kCaptionWidth, kCaptionHeight);
}

float VideoSpeedBox::getSelectedRate() const
{
    const auto rate = getText().getFloatValue();
    // getFloatValue gives 0 for empty or non-numeric text, and that case falls back to normal
    // speed.
    return rate > 0.0f ? rate : 1.0f;
}
