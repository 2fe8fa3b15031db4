/*
 * Builds and lays out the keyboard strip: an on-screen keyboard driven by a shared
 * MidiKeyboardState, plus pitch-bend and mod wheels. This component listens to both wheels and
 * forwards their changes to the WheelTarget host. Values from outside come in through
 * setWheelValue or setWheelValueAsync, found by the wheels' names. Lesson features switch the
 * wheels and the velocity colours, and painting pulls the computer-keyboard focus back to the
 * on-screen keys when that is allowed.
 */
#include "controls/ControllerComponent.h"

#include "controls/ControlImages.h"

namespace
{
// The middle of the 0 to 16383 pitch-bend range, where no bend applies.
constexpr double kPitchBendCentre = 8192.0;
constexpr int kWheelDragPixels = 150;

void configureWheel (MySlider& wheel, juce::Slider::Listener* listener)
{
    wheel.setSliderStyle (juce::Slider::LinearVertical);
    wheel.setSliderSnapsToMousePosition (false);   // drags move it from where it was grabbed
    // A drag of 150 pixels covers the wheel's whole range.
    wheel.setMouseDragSensitivity (kWheelDragPixels);
    // The wheels never take the focus, so typed keys keep reaching the keyboard.
    wheel.setMouseClickGrabsKeyboardFocus (false);
    wheel.setWantsKeyboardFocus (false);
    wheel.addListener (listener);
}
} // namespace

ControllerComponent::ControllerComponent (WheelTarget* hostToUse, juce::MidiKeyboardState* state)
    : host (hostToUse), keyboardState (state)
{
    background = ControlImages::load ("panel_strip_background.png");
    createControls();
    setSize (645, 79);
}

ControllerComponent::~ControllerComponent()
{
    // The wheels are members destroyed after this body, so they are detached from this listener
    // first.
    pitchBendWheel->removeListener (this);
    modWheel->removeListener (this);
}

void ControllerComponent::createControls()
{
    using KC = juce::MidiKeyboardComponent;

    keyboard = std::make_unique<MyKeyboardComponent> (*keyboardState);
    addAndMakeVisible (*keyboard);
    // A zero alpha makes the mouse-over overlay, and below it the key labels, invisible.
    keyboard->setColour (KC::mouseOverKeyOverlayColourId, juce::Colour (0x00ffffff));
    keyboard->setColour (KC::keyDownOverlayColourId, juce::Colour (0xff6f6fff));
    keyboard->setColour (KC::textLabelColourId, juce::Colour (0x00ffffff));
    keyboard->setColour (KC::upDownButtonBackgroundColourId, juce::Colour (0xff454545));
    keyboard->setColour (KC::upDownButtonArrowColourId, juce::Colour (0xff454545));
    // Middle C is named C4.
    keyboard->setOctaveForMiddleC (4);
    keyboard->setScrollButtonsVisible (true);
    keyboard->setScrollButtonWidth (12);
    // The leftmost visible key is MIDI note 29.
    keyboard->setLowestVisibleKey (kLowestVisibleKey);

    pitchBendWheel = std::make_unique<PBSlider> ("pbSlider");
    addAndMakeVisible (*pitchBendWheel);
    // Whole steps only; the wheel starts at the centre without telling the host.
    pitchBendWheel->setRange (0.0, 16383.0, 1.0);
    pitchBendWheel->setValue (kPitchBendCentre, juce::dontSendNotification);
    configureWheel (*pitchBendWheel, this);

    modWheel = std::make_unique<MySlider> ("mwSlider");
    addAndMakeVisible (*modWheel);
    // An interval of 0 lets the mod wheel move continuously.
    modWheel->setRange (0.0, 127.0, 0.0);
    modWheel->setValue (0.0, juce::dontSendNotification);
    // A double-click, or a single click with Alt held, returns the wheel to 0.
    modWheel->setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    configureWheel (*modWheel, this);

    pitchBendLabel = std::make_unique<juce::Label> ("pbLabel", "PB");
    modWheelLabel = std::make_unique<juce::Label> ("mwLabel", "MW");

    for (auto* label : { pitchBendLabel.get(), modWheelLabel.get() })
    {
        addAndMakeVisible (*label);
        label->setFont (juce::Font ("Arial", 9.0f, juce::Font::plain));
    }
}

void ControllerComponent::resized()
{
    // Fixed positions that fit the 645 x 79 size set in the constructor.
    keyboard->setBounds (96, 13, 537, 64);
    pitchBendWheel->setBounds (26, 11, 17, 47);
    modWheel->setBounds (56, 11, 17, 47);
    // The captions stand on the plate a few pixels below the wheels' slots, which end at y 59.
    pitchBendLabel->setBounds (24, 62, 22, 8);
    modWheelLabel->setBounds (53, 62, 22, 8);
}

void ControllerComponent::paint (juce::Graphics& g)
{
    // Drawing the strip hands the computer keyboard back to the on-screen keys.
    focusKeyboard();

    // The background is drawn from y 1 inside a 644 x 79 area, centred and only ever scaled down.
    if (background.isValid())
        g.drawImageWithin (background, 0, 1, 644, 79,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    g.setColour (juce::Colour (0xff001e1e));
    // A two-pixel frame from x 94 to 635 and y 11 to 78, two pixels outside the keyboard's 96 to
    // 633 by 13 to 77.
    g.drawRect (94, 11, 541, 67, 2);
}

bool ControllerComponent::keyPressed (const juce::KeyPress& key)
{
    const auto character = key.getTextCharacter();

    // Only bare digits 1 to 9 are taken; other keys and modified keys return false and pass on.
    if (key.getModifiers().isAnyModifierKeyDown() || character < '1' || character > '9')
        return false;

    // For example, '3' gives octave 3.
    keyboard->setKeyPressOctave (character - '0');

    // Notes held in the old octave are released on all 16 channels so none keeps sounding.
    for (int channel = 1; channel <= 16; ++channel)
        keyboardState->allNotesOff (channel);

    return true;
}

void ControllerComponent::sliderValueChanged (juce::Slider* slider)
{
    // Without a host, the wheels move on screen only.
    if (host == nullptr)
        return;

    if (slider == pitchBendWheel.get())
        host->pitchWheelMoved ((int) pitchBendWheel->getValue());
    else if (slider == modWheel.get())
        host->modWheelMoved ((int) modWheel->getValue());
}

MySlider* ControllerComponent::findWheel (const juce::String& wheelName) const
{
    if (wheelName == "pbSlider")
        return pitchBendWheel.get();

    if (wheelName == "mwSlider")
        return modWheel.get();

    return nullptr;
}

void ControllerComponent::setWheelValue (const juce::String& wheelName, float value)
{
    if (auto* wheel = findWheel (wheelName))
        wheel->setValue ((double) value, juce::sendNotificationAsync);
}

void ControllerComponent::setWheelValueAsync (const juce::String& wheelName, float value)
{
    // The value is truncated to int before it is handed on.
    if (auto* wheel = findWheel (wheelName))
        wheel->setValueAsync ((int) value);
}

void ControllerComponent::applyLessonFeatures (const juce::XmlElement* features)
{
    // Null features hide both wheels and turn off the velocity colours.
    const auto flag = [features] (const char* name)
    {
        return features != nullptr && features->getIntAttribute (name, 0) != 0;
    };

    const auto showModWheel = flag ("modWheel");
    modWheel->setVisible (showModWheel);
    modWheelLabel->setVisible (showModWheel);

    const auto showPitchWheel = flag ("pitchWheel");
    pitchBendWheel->setVisible (showPitchWheel);
    pitchBendLabel->setVisible (showPitchWheel);

    keyboard->setVelocityColours (flag ("velColor"));
}

void ControllerComponent::setKeyboardFocusAllowed (bool allowed)
{
    keyboard->setWantsKeyboardFocus (allowed);
}

void ControllerComponent::focusKeyboard()
{
    // hasKeyboardFocus (false) checks the keyboard itself and not its children, so repeated paints
    // do not grab the focus again.
    if (keyboard->getWantsKeyboardFocus() && keyboard->isEnabled() && keyboard->isShowing()
        && ! keyboard->hasKeyboardFocus (false))
        keyboard->grabKeyboardFocus();
}
