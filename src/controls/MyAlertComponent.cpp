#include "MyAlertComponent.h"

#include "ControlImages.h"
#include "DialogPlacement.h"
#include "FontFaces.h"
#include "MyAlertWindow.h"
#include "MyImageButton.h"
#include "WholeLinesLabel.h"

#include <cmath>

namespace
{
    constexpr int kButtonTop = 136;
    constexpr int kChooseButtonTop = 134;
    constexpr int kButtonHeight = 32;
    constexpr int kWideButtonWidth = 62;
    constexpr int kButtonWidth = 57;

    constexpr int kMessageX = 112;
    constexpr int kMessageTop = 80;
    constexpr int kMessageScrollBarThickness = 10;

    /** The widest message, however wide the screen: lines of a readable length. */
    constexpr int kMessageMaxWidth = 800;

    /** The band of the picture that stretches when the alert grows: rows of plain panel below the
        message's first lines, clear of the title's rule above and of the frame's corners below, and
        columns in the middle, where the rule is brightest. */
    constexpr int kStretchTop = 100;
    constexpr int kStretchBottom = 120;
    constexpr int kStretchLeft = 283;
    constexpr int kStretchRight = 303;

    /** The area of the screen the alert opens on: that of the program's window in front, else the
        main screen's. */
    juce::Rectangle<int> findScreenArea()
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const juce::Displays::Display* display = nullptr;
        if (auto* window = findWindowInFront (nullptr))
            display = displays.getDisplayForRect (window->getScreenBounds());
        if (display == nullptr)
            display = displays.getPrimaryDisplay();
        return display != nullptr ? display->userArea : juce::Rectangle<int> (MyAlertComponent::kWidth, MyAlertComponent::kHeight);
    }

    /** The widest line of `text` that names a path (holds a "/"), in `font`: a folder the student
        looks for reads best on one line. */
    float findWidestPath (const juce::String& text, const juce::Font& font)
    {
        float widest = 0.0f;
        for (const auto& line : juce::StringArray::fromLines (text))
            if (line.containsChar ('/'))
                widest = juce::jmax (widest, font.getStringWidthFloat (line.trim()));
        return widest;
    }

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

    messageLabel = std::make_unique<WholeLinesLabel> ("messageLabel", message);
    messageLabel->setFont (FontFaces::getFont (FontFaces::arialFamily, 14.0f, juce::Font::plain));
    messageLabel->setJustificationType (juce::Justification::centredTop);
    messageLabel->setEditable (false, false, false);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xff434343));
    messageLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    messageLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));

    messageView = std::make_unique<juce::Viewport> ("messageView");
    messageView->setScrollBarsShown (true, false);
    messageView->setScrollBarThickness (kMessageScrollBarThickness);
    // Drawn as the download window's list bar is: its pictures stretch to any height.
    messageView->getVerticalScrollBar().setName ("downloadScrollbar");
    messageView->setViewedComponent (messageLabel.get(), false);
    addAndMakeVisible (*messageView);

    fitMessage (findScreenArea());
    setBounds (getX(), getY(), width, height);
}

void MyAlertComponent::fitMessage (juce::Rectangle<int> screenArea)
{
    auto& message = *messageLabel;

    // Wider, up to the screen, where a path would not fit the picture's width on one line.
    const auto aroundMessageWidth = kWidth - kMessageMinWidth;
    const auto widestRoom = juce::jlimit (kMessageMinWidth, kMessageMaxWidth,
                                          screenArea.getWidth() - 2 * kScreenMargin - aroundMessageWidth);
    const auto widestPath = (int) std::ceil (findWidestPath (message.getText(), message.getFont()))
                            + message.getBorderSize().getLeftAndRight();
    messageWidth = widestPath > kMessageMinWidth
                       ? juce::jmin (widestRoom, widestPath + kMessageScrollBarThickness)
                       : kMessageMinWidth;

    // Taller, up to the screen, where the lines need it; beyond that the message scrolls.
    const auto aroundMessageHeight = kHeight - kMessageMinHeight;
    const auto room = juce::jmax (kMessageMinHeight, screenArea.getHeight() - 2 * kScreenMargin - aroundMessageHeight);
    auto labelWidth = messageWidth;
    auto needed = message.getHeightForWidth (labelWidth);
    if (needed > room)
    {
        // Scrolled: the lines give the bar its room.
        labelWidth -= kMessageScrollBarThickness;
        needed = message.getHeightForWidth (labelWidth);
    }

    messageHeight = juce::jlimit (kMessageMinHeight, room, needed);
    message.setSize (labelWidth, juce::jmax (needed, messageHeight));

    const auto grown = messageHeight - kMessageMinHeight;
    yesButtonY += grown;
    noButtonY += grown;
    width = kWidth + messageWidth - kMessageMinWidth;
    height = kHeight + grown;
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
    if ((width <= kWidth && height <= kHeight) || ! background.isValid())
    {
        g.drawImage (background, juce::Rectangle<float> (0.0f, 0.0f, (float) kWidth, (float) kHeight),
                     juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
        return;
    }

    // Grown: the picture's frame, corners and rule ends stay as drawn, its middle band stretches.
    const auto scaleX = (float) background.getWidth() / (float) kWidth;
    const auto scaleY = (float) background.getHeight() / (float) kHeight;
    const int columns[] = { 0, kStretchLeft, kStretchRight, kWidth };
    const int rows[] = { 0, kStretchTop, kStretchBottom, kHeight };
    const int grownBy[] = { 0, width - kWidth, height - kHeight };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const auto destX = columns[column] + (column == 2 ? grownBy[1] : 0);
            const auto destY = rows[row] + (row == 2 ? grownBy[2] : 0);
            const auto destWidth = columns[column + 1] - columns[column] + (column == 1 ? grownBy[1] : 0);
            const auto destHeight = rows[row + 1] - rows[row] + (row == 1 ? grownBy[2] : 0);
            g.drawImage (background, destX, destY, destWidth, destHeight,
                         juce::roundToInt ((float) columns[column] * scaleX), juce::roundToInt ((float) rows[row] * scaleY),
                         juce::roundToInt ((float) (columns[column + 1] - columns[column]) * scaleX),
                         juce::roundToInt ((float) (rows[row + 1] - rows[row]) * scaleY));
        }
}

void MyAlertComponent::resized()
{
    const auto widerBy = width - kWidth;
    titleLabel->setBounds (84, 10, 440 + widerBy, 50);
    messageView->setBounds (kMessageX, kMessageTop, messageWidth, messageHeight);

    // The buttons stay in the middle.
    const auto buttonsX = widerBy / 2;
    if (twoButtons)
    {
        yesButton->setBounds (buttonsX + 237, yesButtonY, getButtonWidth (yesWord), kButtonHeight);
        noButton->setBounds (buttonsX + 317, noButtonY, getButtonWidth (noWord), kButtonHeight);
    }
    else
    {
        yesButton->setBounds (buttonsX + 269, yesButtonY, getButtonWidth (yesWord), kButtonHeight);
    }

    centreWithSize (width, height);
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
