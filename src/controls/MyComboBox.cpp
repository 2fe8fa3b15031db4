/*
 * A drop-down chooser drawn from a caller-owned background table chosen by the grading mark, plus
 * an arrow picked in the constructor from the colour scheme. Paint draws the background, then the
 * arrow if showArrow is set. The box keeps the lesson state the panel reads: the mark (a permanent
 * one sticks), the lock and the ids already tried wrong. Controller values 0..127 map onto the
 * items in equal bands; locking fades the box and disables it.
 */
#include "MyComboBox.h"

#include "ControlImages.h"
#include "MidiLearnMenu.h"

namespace
{
    constexpr int kDragRepeatMs = 300;
    constexpr int kMidiMaximum = 127;
    constexpr float kLockedAlpha = 0.2f;
    constexpr int kArrowRightMargin = 5;
}

MyComboBox::MyComboBox (const juce::String& name, const juce::Image* table, const juce::String& scheme)
    : juce::ComboBox (name),
      backgroundTable (table),
      colourScheme (scheme)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setJustificationType (juce::Justification::left);
    // Chosen once, from the scheme passed in.
    arrowImage = ControlImages::load (isDarkScheme() ? "combo_arrow_dark.png" : "combo_arrow_light.png");
}

MyComboBox::~MyComboBox() = default;

void MyComboBox::pressLikeFramework (const juce::MouseEvent& event)
{
    juce::ComboBox::mouseDown (event);
}

void MyComboBox::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        MidiLearnMenu::showFor (*this, parameterIndex, lockState);
        return;
    }

    pressLikeFramework (event);
}

void MyComboBox::paint (juce::Graphics& g)
{
    if (backgroundTable != nullptr)
    {
        // Drawn at the picture's own height (stretched across only): a chooser picture keeps
        // its clear rows below the box, where the caption stands.
        const auto& picture = backgroundTable[pictureIndexOf (markState)];
        // The target is at most 25 rows tall, starting at imageY: a 20-row picture gets 20 rows, a
        // 30-row one only 25; a missing picture leaves 25.
        const auto height = picture.isValid() ? juce::jmin (picture.getHeight(), kBackgroundHeight) : kBackgroundHeight;
        g.drawImage (picture,
                     juce::Rectangle<float> (0.0f, (float) imageY, (float) getWidth(), (float) height),
                     juce::RectanglePlacement (placement | juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop));
    }

    if (showArrow && arrowImage.isValid())
    {
        // Both arrows stand whole inside the right end of the box, clear of its text.
        const int x = getWidth() - arrowImage.getWidth() - kArrowRightMargin;
        // For a 25-tall box the arrow's top is at round(8.25) = 8 in the dark scheme and
        // round(5.75) = 6 otherwise.
        const int y = juce::roundToInt ((float) getHeight() * (isDarkScheme() ? 0.33f : 0.23f));

        g.drawImage (arrowImage,
                     juce::Rectangle<float> ((float) x, (float) y, (float) arrowImage.getWidth(), (float) arrowImage.getHeight()),
                     juce::RectanglePlacement (placement));
    }
}

void MyComboBox::valueChanged (juce::Value&)
{
    repaint();
}

int MyComboBox::setItemFromMidi (int controllerValue)
{
    const int count = getNumItems();
    int index = 0;

    // Values at or below 0 pick the first item and at or above 127 the last; between, value / 127
    // falls in one of count equal bands. With 4 items and value 64, x is about 0.504, which is
    // first below 3 x 0.25, giving index 2.
    if (controllerValue <= 0)
    {
        index = 0;
    }
    else if (controllerValue >= kMidiMaximum)
    {
        index = count - 1;
    }
    else
    {
        const float x = (float) controllerValue / (float) kMidiMaximum;
        const float width = 1.0f / (float) count;

        for (int i = 1; i <= count; ++i)
        {
            if (x < (float) i * width)
            {
                index = i - 1;
                break;
            }
        }
    }

    // An index with no item, as when the box is empty, gives id 0, so nothing is selected.
    const int id = getItemId (index);

    // A disabled item is not selected, yet its id is still returned.
    if (id != 0 && isItemEnabled (id))
        setSelectedId (id, juce::sendNotificationAsync);

    return id;
}

bool MyComboBox::containsWrongValue (int id) const
{
    // Ids are stored as floats; small integers convert exactly, so the lookup matches exactly.
    return wrongValues.contains ((float) id);
}

void MyComboBox::addWrongValue (int id)
{
    wrongValues.addIfNotAlreadyThere ((float) id);
}

void MyComboBox::setBoundsToImage (int x, int y)
{
    // Without a table the box gets a size of 0 x 0.
    const auto image = backgroundTable != nullptr ? backgroundTable[0] : juce::Image();
    setBounds (x, y, image.getWidth(), image.getHeight());
}

void MyComboBox::setUnlockedLook (bool unlocked)
{
    alpha = unlocked ? 1.0f : kLockedAlpha;
    setAlpha (alpha);

    // Locking always disables; unlocking re-enables only a box whose lockState is free.
    if (! unlocked || lockState == LockState::free)
        setEnabled (unlocked);
}

void MyComboBox::setMark (MarkState mark)
{
    // Once permanent, the mark never changes.
    if (markState != MarkState::permanent)
        markState = mark;
}

void MyComboBox::stretchImages()
{
    // Replaces onlyReduceInSize in both draws of paint; the centring flags added there still
    // apply.
    placement = juce::RectanglePlacement::stretchToFit;
}
