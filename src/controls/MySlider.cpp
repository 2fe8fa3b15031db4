/*
 * A panel slider with a value bubble that is added to the window's content component on a left
 * press, follows the value while the mouse is held and is removed on release. When dragEnabled is
 * off the press still shows the bubble but never moves the value, and the end of a drag returns it
 * to restValue. The slider keeps the lesson state the panel reads (mark, lock, wrong values
 * compared within 0.001). setValueAsync passes a value from another thread through two atomics to
 * an async update on the message thread. Paint draws the overlay and knob pictures under the
 * base's drawing.
 */
#include "MySlider.h"

#include "SynthLookAndFeel.h"

namespace
{
    constexpr int kDragRepeatMs = 100;
    constexpr int kFaderWidth = 20;
    constexpr int kBubbleDistance = 15;
    constexpr int kBubbleArrowLength = 10;
    constexpr float kLockedAlpha = 0.2f;
    constexpr float kWrongValueTolerance = 0.001f;
}

//==============================================================================
MySlider::PopupDisplayComponent::PopupDisplayComponent (MySlider& ownerSlider)
    : owner (ownerSlider),
      font (ownerSlider.getLookAndFeel().getSliderPopupFont (ownerSlider))
{
    // Ignores the mouse so the bubble over the slider never takes the drag from it.
    setAlwaysOnTop (true);
    setAllowedPlacement (ownerSlider.getLookAndFeel().getSliderPopupPlacement (ownerSlider));
    setInterceptsMouseClicks (false, false);
}

MySlider::PopupDisplayComponent::~PopupDisplayComponent() = default;

void MySlider::PopupDisplayComponent::getContentSize (int& width, int& height)
{
    // Text 40 pixels wide in a 14-pixel font gives a 58 x 22 bubble.
    width = font.getStringWidth (text) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void MySlider::PopupDisplayComponent::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, juce::Rectangle<int> (width, height), juce::Justification::centred, 1);
}

int MySlider::PopupDisplayComponent::getPlacementFor (const juce::String& ownerName)
{
    // Listed names are confined to one side; updatePosition applies this on every move, replacing
    // the look-and-feel placement set in the constructor.
    static const juce::StringArray rightOnly { "oscMix", "noise", "fm", "velAmt", "mwAmt", "unisonDetune",
                                               "unisonSpread", "cutoff", "aFilEnv", "dFilEnv", "sFilEnv" };
    static const juce::StringArray belowOnly { "res", "fEnvAmt", "key" };

    if (rightOnly.contains (ownerName))
        return juce::BubbleComponent::right;

    if (belowOnly.contains (ownerName))
        return juce::BubbleComponent::below;

    return juce::BubbleComponent::above | juce::BubbleComponent::below
         | juce::BubbleComponent::left | juce::BubbleComponent::right;
}

void MySlider::PopupDisplayComponent::updatePosition (const juce::String& newText)
{
    text = newText;
    setAllowedPlacement (getPlacementFor (owner.getName()));
    // Placed 15 pixels from the slider with a 10-pixel arrow.
    setPosition (&owner, kBubbleDistance, kBubbleArrowLength);
    repaint();
}

//==============================================================================
MySlider::MySlider (const juce::String& name)
    : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    popup = std::make_unique<PopupDisplayComponent> (*this);
}

MySlider::~MySlider()
{
    // The bubble leaves its layer before it is destroyed, and no queued async value runs
    // afterwards.
    hidePopup();
    popup.reset();
    wrongValues.clear();
    cancelPendingUpdate();
}

bool MySlider::isWheel() const
{
    // The two wheels have no bubble and skip the picture drawing in paint.
    return getName() == "pbSlider" || getName() == "mwSlider";
}

bool MySlider::allowsPopup() const
{
    return ! isWheel() && getName() != "responseVolumeKnob";
}

bool MySlider::isPopupShowing() const
{
    // Counts as showing only while it sits in a layer and is visible.
    return popup != nullptr && popup->getParentComponent() != nullptr && popup->isVisible();
}

juce::Component* MySlider::findPopupLayer() const
{
    // The bubble lives inside the program's window, above everything in it: drawn by the
    // window itself, it looks the same with or without a compositor.
    auto* top = getTopLevelComponent();

    if (auto* window = dynamic_cast<juce::ResizableWindow*> (top))
        if (auto* content = window->getContentComponent())
            return content;

    // A slider that is itself the top-level component gets no layer and so no bubble.
    return top != this ? top : nullptr;
}

void MySlider::showPopupIfAllowed()
{
    if (! allowsPopup() || ! isEnabled() || ! popupEnabled)
        return;

    auto* layer = findPopupLayer();
    if (layer == nullptr)
        return;

    // Added on each press and removed in hidePopup, so the bubble sits in the layer only while the
    // mouse is held.
    layer->addAndMakeVisible (*popup);
    popup->toFront (false);
    popup->updatePosition (getTextFromValue (getValue()));
}

void MySlider::startDragFromMouseDown (const juce::MouseEvent& event)
{
    // With dragging off the base press is skipped, so the value cannot change.
    if (! dragEnabled)
        return;

    // While the mouse is held still, drag events keep arriving every 100 ms.
    juce::Desktop::getInstance().beginDragAutoRepeat (kDragRepeatMs);
    juce::Slider::mouseDown (event);
}

void MySlider::hidePopup()
{
    if (popup == nullptr)
        return;

    popup->setVisible (false);

    if (auto* layer = popup->getParentComponent())
        layer->removeChildComponent (popup.get());
}

void MySlider::mouseDown (const juce::MouseEvent& event)
{
    mouseIsDown = true;
    showPopupIfAllowed();
    startDragFromMouseDown (event);
}

void MySlider::mouseDrag (const juce::MouseEvent& event)
{
    juce::Desktop::getInstance().beginDragAutoRepeat (kDragRepeatMs);

    // A disabled slider still receives drags but the base never moves its value.
    if (isEnabled())
        juce::Slider::mouseDrag (event);
}

void MySlider::mouseUp (const juce::MouseEvent& event)
{
    mouseIsDown = false;
    hidePopup();
    // Zero ends the auto-repeat started by the press and drags.
    juce::Desktop::getInstance().beginDragAutoRepeat (0);
    juce::Slider::mouseUp (event);
}

void MySlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (dragEnabled)
        juce::Slider::mouseDoubleClick (event);
}

void MySlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Without dragging, the wheel never changes the value.
    if (dragEnabled)
        juce::Slider::mouseWheelMove (event, wheel);
    else
        juce::Component::mouseWheelMove (event, wheel);   // passes it on to the parent, as a slider that ignores it would
}

void MySlider::paint (juce::Graphics& g)
{
    if (! isWheel())
    {
        if (overlayShown && overlayImage != nullptr && isEnabled())
        {
            // Column 0 draws at the left edge and column 1 at half the width: 20 in a 40-wide
            // slider.
            const int x = (int) ((float) overlayColumn * (float) getWidth() * 0.5f);
            g.drawImage (*overlayImage,
                         juce::Rectangle<float> ((float) x, 0.0f, (float) overlayImage->getWidth(), (float) overlayImage->getHeight()),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
        }

        const auto style = getSliderStyle();

        // Only rotary and vertical fader styles draw the knob picture for the current mark,
        // centred and only ever shrunk.
        if ((style == juce::Slider::RotaryVerticalDrag || style == juce::Slider::LinearVertical) && knobImages != nullptr)
            g.drawImage (knobImages[pictureIndexOf (markState)], getLocalBounds().toFloat(),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    }

    // Drawn last so the base's drawing lies over the pictures.
    juce::Slider::paint (g);
}

void MySlider::stoppedDragging()
{
    // A slider that may not be dragged snaps back to restValue at the end of every drag.
    if (! dragEnabled)
        setValue (restValue, juce::sendNotificationAsync);
}

void MySlider::valueChanged()
{
    // The bubble text follows the value only while the mouse holds the slider.
    if (allowsPopup() && mouseIsDown && popupEnabled && isPopupShowing())
        popup->updatePosition (getTextFromValue (getValue()));
}

void MySlider::setValueAsync (int value)
{
    asyncValue.store (value, std::memory_order_relaxed);
    // The value is stored before the flag with release order; the handler's acquire exchange of
    // the flag therefore sees that value. Several calls before the update runs apply only the
    // latest value, once.
    asyncValuePending.store (true, std::memory_order_release);
    triggerAsyncUpdate();
}

void MySlider::handleAsyncUpdate()
{
    if (asyncValuePending.exchange (false, std::memory_order_acquire))
        setValue ((double) asyncValue.load (std::memory_order_relaxed), juce::dontSendNotification);
}

void MySlider::setParameterIndex (int index)
{
    parameterIndex = index;
}

void MySlider::setKnobImages (juce::Image* images)
{
    knobImages = images;
}

void MySlider::setOverlay (juce::Image* image, int column)
{
    overlayImage = image;
    overlayColumn = column;
    overlayShown = true;
}

void MySlider::setMark (MarkState state)
{
    if (markState != MarkState::permanent)
        markState = state;
}

void MySlider::addWrongValue (float value)
{
    // Values within 0.001 of a stored one count as the same: 0.5 and 0.5004 are one wrong value.
    if (! containsWrongValue (value))
        wrongValues.add (value);
}

bool MySlider::containsWrongValue (float value) const
{
    for (auto v : wrongValues)
        if (std::abs (v - value) < kWrongValueTolerance)
            return true;

    return false;
}

void MySlider::setTopLeftAtImageSize (int x, int y)
{
    const auto image = knobImages != nullptr ? knobImages[0] : juce::Image();
    // A vertical fader is 20 wide; other styles take the width of the first knob picture, and
    // every style takes its height, 0 without pictures.
    const int width = getSliderStyle() == juce::Slider::LinearVertical ? kFaderWidth : image.getWidth();
    setBounds (x, y, width, image.getHeight());
}

void MySlider::setUnlockedLook (bool unlocked)
{
    alpha = unlocked ? 1.0f : kLockedAlpha;
    setAlpha (alpha);

    if (getSliderStyle() == juce::Slider::LinearVertical)
        SynthLookAndFeel::setEnvelopeHighlight (getName(), unlocked);

    // Locking always disables; unlocking re-enables only a slider whose lockState is free.
    if (! unlocked || lockState == LockState::free)
        setEnabled (unlocked);
}
