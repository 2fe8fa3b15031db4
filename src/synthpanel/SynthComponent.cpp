#include "synthpanel/SynthComponent.h"

#include "controls/ComboImageBox.h"
#include "controls/ControlImages.h"
#include "controls/DBSlider.h"
#include "controls/FineSlider.h"
#include "controls/FixedSlider.h"
#include "controls/MixSlider.h"
#include "controls/OscMixSlider.h"
#include "controls/PWSlider.h"
#include "controls/RhythmSlider.h"
#include "controls/SemiSlider.h"
#include "controls/TimeSlider.h"
#include "controls/ZeroToOneSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "controls/SynthLookAndFeel.h"
#include "platform/PlatformFolders.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthPanelLayout.h"

#include <cmath>

namespace
{
using P = SynthParameter;
using Layout = SynthPanelLayout;

constexpr int kFaderDragPixels = 50;
constexpr int kFreeKnobDragPixels = 250;
constexpr int kLfoRadioGroup = 2;
constexpr int kVoiceRadioGroup = 1;

std::unique_ptr<FixedSlider> makeSlider (Layout::SliderClass sliderClass, const juce::String& name,
                                         const std::vector<float>& stepList)
{
    const auto& steps = stepList;
    using C = Layout::SliderClass;

    switch (sliderClass)
    {
        case C::semi:       return std::make_unique<SemiSlider> (name, steps);
        case C::fine:       return std::make_unique<FineSlider> (name, steps);
        case C::pulseWidth: return std::make_unique<PWSlider> (name, steps);
        case C::oscMix:     return std::make_unique<OscMixSlider> (name, steps);
        case C::zeroToOne:  return std::make_unique<ZeroToOneSlider> (name, steps);
        case C::decibel:    return std::make_unique<DBSlider> (name, steps);
        case C::time:       return std::make_unique<TimeSlider> (name, steps);
        case C::rhythm:     return std::make_unique<RhythmSlider> (name, steps);
        case C::mix:        return std::make_unique<MixSlider> (name, steps);
        case C::fixed:      break;
    }

    return std::make_unique<FixedSlider> (name, steps);
}

int attributeInt (const juce::XmlElement* element, const juce::String& name)
{
    return element != nullptr ? element->getStringAttribute (name).getIntValue() : 0;
}

bool isFader (const juce::Slider& slider)
{
    return slider.getSliderStyle() == juce::Slider::LinearVertical;
}

float toleranceOf (const FixedSlider& slider)
{
    return slider.smallestStepGap * 0.5f;
}
} // namespace

//==============================================================================
SynthComponent::SynthComponent (SynthOwner* ownerToUse, MidiControllerAssignments* midiMapToUse)
    : owner (ownerToUse),
      ownMidiMap (midiMapToUse == nullptr ? std::make_unique<NoMidiAssignments>() : nullptr),
      midiMap (midiMapToUse != nullptr ? midiMapToUse : ownMidiMap.get())
{
    setName ("SynthComponent");
    midiMap->loadAssignments();

    loadImages();
    targetValues.fill (0.0f);
    currentValues.fill (0.0f);
    createControls();
    attachControlLabels();
    collectControls();
    applyKnobDragSensitivity();
    applySliderRanges();
    applySkewFactors();
    configureSliders();
    titleFont = juce::Font ("Arial Black", 15.0f, juce::Font::plain);
    styleSectionTitles();

    for (auto* box : comboBoxes)
    {
        box->addListener (this);
        box->setWantsKeyboardFocus (false);
    }

    for (auto* button : buttons)
    {
        button->setClickingTogglesState (true);
        button->addListener (this);
    }

    // No click on the panel takes the computer keyboard from the on-screen keyboard.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    for (auto& child : children)
    {
        child->setWantsKeyboardFocus (false);
        child->setMouseClickGrabsKeyboardFocus (false);
    }

    setSize (Layout::panelWidth, Layout::panelHeight);
}

SynthComponent::~SynthComponent()
{
    cancelPendingUpdate();

    // The controls go last-created first, before the pictures they point at.
    while (! children.empty())
        children.pop_back();
}

//==============================================================================
void SynthComponent::loadImages()
{
    if (auto* programLook = dynamic_cast<SynthLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
        programLook->resetEnvelopeHighlights();

    // The controls' pictures are the widget kit's; the background and marks are the panel's own.
    const auto load = [] (const juce::String& name) { return ControlImages::load (name + ".png"); };
    const auto loadSet = [&load] (std::array<juce::Image, 3>& set, const juce::String& name)
    {
        for (int mark = 0; mark < 3; ++mark)
            set[(size_t) mark] = load (name + "_" + juce::String (mark));
    };

    background = load ("panel_background");
    loadSet (faderImages, "fader");
    loadSet (wideBoxImages, "box_wide");
    loadSet (mediumBoxImages, "box_medium");
    loadSet (smallBoxImages, "box_small");
    loadSet (largeKnobImages, "knob_large");
    loadSet (mediumKnobImages, "knob_medium");
    loadSet (smallKnobImages, "knob_small");

    for (int mark = 0; mark < 3; ++mark)
    {
        buttonImages[(size_t) mark] = load ("switch_on_" + juce::String (mark));
        buttonImages[(size_t) mark + 3] = load ("switch_off_" + juce::String (mark));
    }

    buttonPressedImage = load ("switch_pressed");
    sawIcon = load ("wave_saw");
    triangleIcon = load ("wave_triangle");
    sineIcon = load ("wave_sine");
    sampleHoldIcon = load ("wave_sample_hold");

    for (int i = 0; i < 3; ++i)
        pulseIcons[(size_t) i] = load ("wave_pulse_" + juce::String (i));

    osc1FineOverlay = load ("panel_fine_overlay_1");
    osc2FineOverlay = load ("panel_fine_overlay_2");
}

void SynthComponent::createControls()
{
    using K = Layout::Kind;
    using S = Layout::ImageSet;
    using I = Layout::Icon;

    const auto imageSet = [this] (S set) -> juce::Image*
    {
        switch (set)
        {
            case S::buttons:    return buttonImages.data();
            case S::smallBox:   return smallBoxImages.data();
            case S::mediumBox:  return mediumBoxImages.data();
            case S::wideBox:    return wideBoxImages.data();
            case S::smallKnob:  return smallKnobImages.data();
            case S::mediumKnob: return mediumKnobImages.data();
            case S::largeKnob:  return largeKnobImages.data();
            case S::fader:      return faderImages.data();
        }

        return nullptr;
    };

    const auto icon = [this] (I which) -> juce::Image*
    {
        switch (which)
        {
            case I::saw:        return &sawIcon;
            case I::pulse:      return &pulseIcons[0];
            case I::triangle:   return &triangleIcon;
            case I::sine:       return &sineIcon;
            case I::sampleHold: return &sampleHoldIcon;
            case I::none:       break;
        }

        return nullptr;
    };

    const auto labelText = [] (const juce::String& name) -> juce::String
    {
        for (const auto& label : Layout::getFreeLabels())
            if (name == label.name)
                return label.text;

        for (const auto& control : Layout::getControls())
            if (control.captionName != nullptr && name == control.captionName)
                return control.captionText;

        return {};
    };

    const auto isSectionTitle = [] (const juce::String& name)
    {
        for (int i = 0; i < Layout::sectionTitleCount; ++i)
            if (name == Layout::getFreeLabels()[(size_t) i].name)
                return true;

        return false;
    };

    for (const auto& name : Layout::getCreationOrder())
    {
        if (! isParameterId (name))
        {
            auto label = std::make_unique<SynthLabel> (name, labelText (name));

            if (! isSectionTitle (name))
                label->setFont (juce::Font ("Arial", 9.0f, juce::Font::plain));

            addAndMakeVisible (*label);
            children.push_back (std::move (label));
            continue;
        }

        const auto index = getParameterIndex (name);
        const auto& spec = *Layout::findControl (index);
        std::unique_ptr<juce::Component> control;

        switch (spec.kind)
        {
            case K::button:
            {
                auto button = std::make_unique<MyButton> (name, buttonImages.data(), &buttonPressedImage);
                button->parameterIndex = index;

                if (index == P::lfoMono || index == P::lfoPoly)
                {
                    button->setRadioGroupId (kLfoRadioGroup, juce::sendNotification);
                    lfoModeGroup.push_back (button.get());
                }
                else if (index == P::mono || index == P::legato || index == P::poly)
                {
                    button->setRadioGroupId (kVoiceRadioGroup, juce::sendNotification);
                    voiceModeGroup.push_back (button.get());
                }

                if (index == P::lfoMono)
                {
                    button->setToggleState (true, juce::dontSendNotification);
                    button->showOnImages();
                }
                else
                {
                    button->showOffImages();
                }

                control = std::move (button);
                break;
            }

            case K::imageBox:
            {
                const bool hasPulseSet = index == P::osc1Wave || index == P::osc2Wave;
                auto box = std::make_unique<ComboImageBox> (name, imageSet (spec.images),
                                                            hasPulseSet ? pulseIcons.data() : nullptr);
                box->stretchImages();
                box->parameterIndex = index;

                for (const auto& item : spec.items)
                    box->addImageItem (icon (item.icon), item.text, item.id);

                control = std::move (box);
                break;
            }

            case K::comboBox:
            {
                auto box = std::make_unique<MyComboBox> (name, imageSet (spec.images), "dark");
                box->parameterIndex = index;

                for (const auto& item : spec.items)
                    box->addItem (item.text, item.id);

                control = std::move (box);
                break;
            }

            case K::slider:
            {
                auto slider = makeSlider (spec.sliderClass, name, spec.steps);
                slider->setKnobImages (imageSet (spec.images));
                slider->setSliderStyle (spec.images == S::fader ? juce::Slider::LinearVertical
                                                                : juce::Slider::RotaryVerticalDrag);
                slider->setParameterIndex (index);

                if (index == P::osc1Fine)
                    slider->setOverlay (&osc1FineOverlay, 1);
                else if (index == P::osc2Fine)
                    slider->setOverlay (&osc2FineOverlay, 0);

                control = std::move (slider);
                break;
            }
        }

        addAndMakeVisible (*control);
        controlsByIndex[(size_t) index] = control.get();
        children.push_back (std::move (control));
    }
}

void SynthComponent::attachControlLabels()
{
    for (const auto& spec : Layout::getControls())
    {
        auto* caption = spec.captionName != nullptr ? findLabel (spec.captionName) : nullptr;
        captions[(size_t) spec.index] = caption;
        auto* control = controlsByIndex[(size_t) spec.index];

        if (auto* slider = dynamic_cast<MySlider*> (control))
            slider->caption = caption;
        else if (auto* box = dynamic_cast<MyComboBox*> (control))
            box->caption = caption;
        else if (auto* button = dynamic_cast<MyButton*> (control))
            button->caption = caption;
    }
}

void SynthComponent::collectControls()
{
    for (auto index : Layout::getSliderOrder())
        sliders.push_back (dynamic_cast<FixedSlider*> (controlsByIndex[(size_t) index]));

    for (auto index : Layout::getComboBoxOrder())
        comboBoxes.push_back (dynamic_cast<MyComboBox*> (controlsByIndex[(size_t) index]));

    for (auto index : Layout::getButtonOrder())
        buttons.push_back (dynamic_cast<MyButton*> (controlsByIndex[(size_t) index]));

    for (int i = 0; i < Layout::sectionTitleCount; ++i)
        sectionTitles.push_back (findLabel (Layout::getFreeLabels()[(size_t) i].name));
}

void SynthComponent::applyKnobDragSensitivity()
{
    for (auto* slider : sliders)
        if (const auto* spec = Layout::findControl (slider->parameterIndex); spec != nullptr && spec->dragSensitivity > 0)
            slider->setMouseDragSensitivity (spec->dragSensitivity);
}

void SynthComponent::applySliderRanges()
{
    for (auto* slider : sliders)
    {
        const auto& range = kParameterRanges[(size_t) slider->parameterIndex];
        // The decimal steps the catalogue means (0.05, not the float nearest it), so that the
        // knob's own snapping lands on values a preset stores exactly.
        slider->setRange (PresetFile::toDecimal (range.minimum), PresetFile::toDecimal (range.maximum),
                          PresetFile::toDecimal (range.interval));
        slider->setDoubleClickReturnValue (true, range.defaultValue, juce::ModifierKeys::altModifier);
    }
}

void SynthComponent::applySkewFactors()
{
    for (auto* slider : sliders)
    {
        const auto index = slider->parameterIndex;
        const auto centre = getParameterCentre (index);

        if (centre > 0.0)
            slider->setSkewFactorFromMidPoint (centre);
        else
            slider->setSkewFactor (getParameterSkew (index), false);
    }
}

void SynthComponent::configureSliders()
{
    for (auto* slider : sliders)
    {
        slider->setPopupDisplayEnabled (false, false, this, 2000);
        slider->setScrollWheelEnabled (false);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        slider->addListener (this);

        if (isFader (*slider))
        {
            slider->setSliderSnapsToMousePosition (false);
            slider->setMouseDragSensitivity (kFaderDragPixels);
        }
    }
}

void SynthComponent::styleSectionTitles()
{
    for (auto* title : sectionTitles)
    {
        if (title->getFont() != titleFont)
            title->setFont (titleFont);

        title->setColour (juce::Label::textColourId, juce::Colour (0xff393939));
    }
}

//==============================================================================
void SynthComponent::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageWithin (background, 0, 0, 644, 377,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void SynthComponent::resized()
{
    for (const auto& spec : Layout::getControls())
    {
        auto* control = controlsByIndex[(size_t) spec.index];

        if (spec.bounds.isEmpty())
            control->setBounds ({});
        else if (auto* slider = dynamic_cast<MySlider*> (control))
        {
            if (spec.index == P::key || spec.index == P::mwAmt || spec.index == P::velAmt)
                slider->setBounds (spec.bounds.withSize (33, 36));
            else
                slider->setTopLeftAtImageSize (spec.bounds.getX(), spec.bounds.getY());
        }
        else if (auto* box = dynamic_cast<MyComboBox*> (control))
            box->setBoundsToImage (spec.bounds.getX(), spec.bounds.getY());
        else if (auto* button = dynamic_cast<MyButton*> (control))
            button->setBoundsToImage (spec.bounds.getX(), spec.bounds.getY());

        if (auto* caption = captions[(size_t) spec.index])
            caption->setBounds (spec.captionBounds);
    }

    for (const auto& label : Layout::getFreeLabels())
        if (auto* component = findLabel (label.name))
            component->setBounds (label.bounds);

    // The key caption is centred under its (reduced) knob.
    if (auto* key = controlsByIndex[P::key]; key != nullptr && captions[P::key] != nullptr)
        captions[P::key]->setBounds ((int) (key->getX() + (key->getWidth() - 26) * 0.5), key->getBottom() - 3, 26, 8);
}

//==============================================================================
SynthLabel* SynthComponent::findLabel (const juce::String& name) const
{
    for (const auto& child : children)
        if (auto* label = dynamic_cast<SynthLabel*> (child.get()); label != nullptr && label->getName() == name)
            return label;

    return nullptr;
}

FixedSlider* SynthComponent::findSliderForParameter (int parameterIndex) const
{
    for (auto* slider : sliders)
        if (slider->parameterIndex == parameterIndex)
            return slider;

    return nullptr;
}

MyButton* SynthComponent::findButtonForParameter (int parameterIndex) const
{
    for (auto* button : buttons)
        if (button->parameterIndex == parameterIndex)
            return button;

    return nullptr;
}

MyComboBox* SynthComponent::findComboBoxForParameter (int parameterIndex) const
{
    for (auto* box : comboBoxes)
        if (box->parameterIndex == parameterIndex)
            return box;

    return nullptr;
}

bool SynthComponent::isRadioButton (int parameterIndex) const
{
    return parameterIndex == P::lfoMono || parameterIndex == P::lfoPoly || parameterIndex == P::mono
           || parameterIndex == P::legato || parameterIndex == P::poly;
}

void SynthComponent::showStateImages (MyButton& button)
{
    if (button.getToggleState())
        button.showOnImages();
    else
        button.showOffImages();
}

//==============================================================================
void SynthComponent::buttonClicked (juce::Button* clicked)
{
    auto* button = dynamic_cast<MyButton*> (clicked);

    if (button == nullptr)
        return;

    const auto index = button->parameterIndex;
    const auto value = button->getToggleState() ? 1.0f : 0.0f;

    if (owner != nullptr)
        owner->setParameter (index, value);

    applyVoiceModeToVoiceCount (value, index, juce::sendNotification);
    compareButton (value, index);

    if (showingHiddenPatch == 0)
        currentValues[(size_t) index] = value;
}

void SynthComponent::sliderValueChanged (juce::Slider* changed)
{
    auto* slider = dynamic_cast<FixedSlider*> (changed);

    if (slider == nullptr)
        return;

    const auto index = slider->parameterIndex;
    const auto value = (float) slider->getValue();

    if (owner != nullptr)
        owner->setParameter (index, value);

    updatePulseIcon (value, index);
    compareSlider (value, slider, index);

    if (showingHiddenPatch == 0)
        currentValues[(size_t) index] = value;
}

void SynthComponent::comboBoxChanged (juce::ComboBox* changed)
{
    auto* box = dynamic_cast<MyComboBox*> (changed);

    if (box == nullptr)
        return;

    const auto index = box->parameterIndex;
    const auto value = (float) box->getSelectedId();

    if (owner != nullptr)
        owner->setParameter (index, value);

    applyComboSideEffects (value, index);
    compareComboBox (value, index);

    if (showingHiddenPatch == 0)
        currentValues[(size_t) index] = value;
}

void SynthComponent::applyVoiceModeToVoiceCount (float value, int index, juce::NotificationType notification)
{
    auto* voiceCount = findComboBoxForParameter (P::voiceCount);

    if (voiceCount == nullptr || value == 0.0f)
        return;

    if (index == P::mono || index == P::legato)
    {
        for (int id = 2; id <= 6; ++id)
            voiceCount->setItemEnabled (id, false);

        voiceCount->setItemEnabled (1, true);
        voiceCount->setSelectedId (1, notification);
    }
    else if (index == P::poly)
    {
        for (int id = 2; id <= 6; ++id)
            voiceCount->setItemEnabled (id, true);

        voiceCount->setItemEnabled (1, false);

        if (showingHiddenPatch == 0)
            voiceCount->setSelectedId (savedVoiceCount, notification);
    }
}

void SynthComponent::applyComboSideEffects (float value, int index)
{
    if (index == P::voiceCount)
    {
        if (auto* poly = findButtonForParameter (P::poly); poly != nullptr && poly->getToggleState() && showingHiddenPatch == 0)
            savedVoiceCount = (int) value;
    }
    else if (index == P::velDest && owner != nullptr)
    {
        const auto selected = findComboBoxForParameter (P::velDest)->getSelectedId();
        owner->setKeyboardVelocityColours (selected != 0 && selected != 1);
    }
}

void SynthComponent::updatePulseIcon (float pulseWidth, int index)
{
    if (index != P::osc1PW && index != P::osc2PW)
        return;

    if (auto* box = dynamic_cast<ComboImageBox*> (findComboBoxForParameter (index == P::osc1PW ? P::osc1Wave : P::osc2Wave)))
        box->setPulseWidth (pulseWidth < 0.01f ? 0.5f : pulseWidth);
}

//==============================================================================
bool SynthComponent::isSliderOnTarget (FixedSlider* slider) const
{
    return std::abs ((float) slider->getValue() - targetValues[(size_t) slider->parameterIndex]) < toleranceOf (*slider);
}

void SynthComponent::compareSlider (float v, FixedSlider* slider, int i)
{
    if (! compareMode)
    {
        if (slider->markState != 3)
            slider->markState = slider->containsWrongValue (v) ? 2 : 0;

        return;
    }

    const auto& t = targetValues;
    const auto fold = [] (float x) { return x > 0.5f ? 1.0f - x : x; };
    bool correct = false;

    if (i == P::osc2Semi)
        correct = std::abs (v - t[P::osc2Semi]) < 0.99f;
    else if (i == P::osc1Fine || i == P::osc2Fine)
        correct = v == t[(size_t) i];
    else if (i == P::osc1PW || i == P::osc2PW)
        correct = std::abs (fold (v) - fold (t[(size_t) i])) < 0.05f;
    else if (i == P::fEnvAmt && t[P::cutoff] + t[P::fEnvAmt] > 0.97f && v > t[P::fEnvAmt])
        correct = true;
    else if (i == P::mwAmt && t[P::mwDest] == 2.0f && t[P::cutoff] + t[P::mwAmt] > 0.9f && v > t[P::mwAmt])
        correct = true;
    else if (i == P::velAmt
             && ((t[P::velDest] == 3.0f && t[P::cutoff] + t[P::velAmt] > 0.9f && v > t[P::velAmt])
                 || (t[P::velDest] == 4.0f && t[P::fEnvAmt] + t[P::velAmt] > 0.9f && v > t[P::velAmt])))
        correct = true;
    else
        correct = isSliderOnTarget (slider);

    markControl (i, correct);
}

void SynthComponent::compareComboBox (float v, int i)
{
    auto* box = findComboBoxForParameter (i);

    if (box == nullptr)
        return;

    if (! compareMode)
    {
        if (box->markState != 3)
            box->markState = box->containsWrongValue ((int) v) ? 2 : 0;

        return;
    }

    const auto& t = targetValues;
    bool correct;

    if (i == P::osc1Wave)
        correct = t[P::sync] != 0.0f || v == t[P::osc1Wave];
    else if (i == P::voiceCount)
        correct = t[P::poly] == 0.0f ? v <= 1.0f : (float) (int) v >= t[P::voiceCount];
    else
        correct = v == t[(size_t) i];

    markControl (i, correct);
}

void SynthComponent::compareButton (float v, int i)
{
    auto* button = findButtonForParameter (i);

    if (button == nullptr)
        return;

    if (! compareMode)
    {
        button->markState = (int) v == button->triedValue ? 2 : 0;
        showStateImages (*button);
        return;
    }

    const auto& t = targetValues;
    const bool correct = (i == P::mono || i == P::legato || i == P::poly || i == P::unisonOn)
                             ? (int) v == (int) t[(size_t) i]
                             : v == t[(size_t) i];
    markControl (i, correct);
}

void SynthComponent::markControl (int i, bool correct)
{
    const int mark = correct ? 1 : 2;

    if (auto* slider = findSliderForParameter (i))
    {
        if (slider->lockState == 0)
            slider->setMark (mark);
    }
    else if (auto* box = findComboBoxForParameter (i))
    {
        if (box->lockState == 0)
            box->setMark (mark);
    }
    else if (auto* button = findButtonForParameter (i))
    {
        if (button->lockState == 0)
        {
            button->markState = mark;
            showStateImages (*button);
        }
    }

    const auto markGroup = [this, mark] (const std::vector<MyButton*>& group)
    {
        for (auto* member : group)
        {
            member->markState = mark;
            showStateImages (*member);
        }
    };

    if (i == P::mono || i == P::legato || i == P::poly)
        markGroup (voiceModeGroup);
    else if (i == P::lfoMono || i == P::lfoPoly)
        markGroup (lfoModeGroup);

    repaint();
}

//==============================================================================
void SynthComponent::updateRadioButtons (MyButton* button)
{
    const auto clearOthers = [button] (const std::vector<MyButton*>& group, juce::NotificationType notification)
    {
        for (auto* member : group)
        {
            if (member == button)
                continue;

            if (member->isVisible())
                member->showOffImages();

            if (member->getToggleState())
                member->setToggleState (false, notification);
        }
    };

    if (std::find (lfoModeGroup.begin(), lfoModeGroup.end(), button) != lfoModeGroup.end())
        clearOthers (lfoModeGroup, juce::dontSendNotification);
    else if (std::find (voiceModeGroup.begin(), voiceModeGroup.end(), button) != voiceModeGroup.end())
        clearOthers (voiceModeGroup, juce::sendNotification);
}

bool SynthComponent::isMidiAssigned (int parameterIndex)
{
    return midiMap->isParameterAssigned (parameterIndex);
}

void SynthComponent::removeMidiAssignment (int parameterIndex)
{
    midiMap->removeAssignment (parameterIndex);
}

void SynthComponent::startMidiLearn (int parameterIndex)
{
    midiMap->startLearn (parameterIndex);
}

//==============================================================================
int SynthComponent::lockStateOf (const juce::Component& control)
{
    if (auto* slider = dynamic_cast<const MySlider*> (&control))
        return slider->lockState;

    if (auto* box = dynamic_cast<const MyComboBox*> (&control))
        return box->lockState;

    if (auto* button = dynamic_cast<const MyButton*> (&control))
        return button->lockState;

    return -1;
}

bool SynthComponent::isParameterAvailable (int parameterIndex) const
{
    // Runs on the audio thread as well: no allocation, only reads.
    if (parameterIndex < 0 || parameterIndex >= kParameterCount)
        return false;

    const auto* control = controlsByIndex[(size_t) parameterIndex];
    return control != nullptr && lockStateOf (*control) == 0 && control->isVisible();
}

bool SynthComponent::isControlAvailableForController (int controllerNumber)
{
    if (controllerNumber < 0 || controllerNumber > 127)
        return false;

    return isParameterAvailable (midiMap->getParameterForController (controllerNumber));
}

void SynthComponent::handleMidiController (int controllerNumber, int value)
{
    if (controllerNumber < 0 || controllerNumber > 127)
        return;

    const auto learnParameter = midiMap->getLearnParameter();
    auto parameter = midiMap->getParameterForController (controllerNumber);

    if (learnParameter >= 0)
    {
        // The binding itself is made on the message thread; this message already moves the control.
        pendingLearn.store ((controllerNumber << 8) | learnParameter);
        parameter = learnParameter;
        triggerAsyncUpdate();
    }

    if (! isParameterAvailable (parameter))
        return;

    // Controller and value travel in one word, so the message thread never sees half a pair.
    pendingControllerMove.store ((controllerNumber << 8) | juce::jlimit (0, 127, value));
    triggerAsyncUpdate();
}

void SynthComponent::handleAsyncUpdate()
{
    const auto learn = pendingLearn.exchange (-1);

    if (learn >= 0)
        midiMap->completeLearn (learn >> 8, learn & 0xff);

    const auto move = pendingControllerMove.exchange (-1);

    if (move < 0 || showingHiddenPatch != 0)
        return;

    const auto parameter = midiMap->getParameterForController (move >> 8);
    const auto value = move & 0xff;
    const auto kind = getParameterControlKind (parameter);

    if (kind == "slider")
    {
        if (auto* slider = findSliderForParameter (parameter))
            slider->midiToValue (value);
    }
    else if (kind == "comboBox")
    {
        if (auto* box = findComboBoxForParameter (parameter))
            box->setItemFromMidi (value);
    }
    else if (kind == "button")
    {
        if (auto* button = findButtonForParameter (parameter))
        {
            if (isRadioButton (parameter))
            {
                button->showOnImages();
                button->setToggleState (true, juce::sendNotification);
                updateRadioButtons (button);
            }
            else
            {
                const bool on = value >= 65;

                if (on)
                    button->showOnImages();
                else
                    button->showOffImages();

                button->setToggleState (on, juce::sendNotification);
            }
        }
    }
}

//==============================================================================
float SynthComponent::valueForControl (int lockState, int parameterIndex, const float* values) const
{
    return lockState == 2 ? targetValues[(size_t) parameterIndex] : values[parameterIndex];
}

void SynthComponent::getCurrentValues (float* values) const
{
    for (auto* slider : sliders)
        values[slider->parameterIndex] = valueForControl (slider->lockState, slider->parameterIndex, currentValues.data());

    for (auto* button : buttons)
        values[button->parameterIndex] = valueForControl (button->lockState, button->parameterIndex, currentValues.data());

    for (auto* box : comboBoxes)
        values[box->parameterIndex] = valueForControl (box->lockState, box->parameterIndex, currentValues.data());
}

void SynthComponent::getTargetValues (float* values) const
{
    std::copy (targetValues.begin(), targetValues.end(), values);
}

void SynthComponent::setCurrentValues (const float* values)
{
    std::copy (values, values + kParameterCount, currentValues.begin());
}

void SynthComponent::applyValues (const float* values, bool)
{
    for (auto* slider : sliders)
    {
        const auto i = slider->parameterIndex;
        const auto value = valueForControl (slider->lockState, i, values);
        slider->setValue ((double) value, juce::dontSendNotification);
        updatePulseIcon (value, i);
        compareSlider (value, slider, i);
    }

    for (auto* button : buttons)
    {
        const auto i = button->parameterIndex;
        const bool on = valueForControl (button->lockState, i, values) > 0.0f;
        const bool radio = isRadioButton (i);

        if (on)
        {
            button->showOnImages();

            if (! button->getToggleState())
                button->setToggleState (true, juce::dontSendNotification);

            if (radio)
                updateRadioButtons (button);
        }
        else if (! radio)
        {
            button->showOffImages();
            button->setToggleState (false, juce::dontSendNotification);
        }

        applyVoiceModeToVoiceCount (on ? 1.0f : 0.0f, i, juce::dontSendNotification);

        if (on || ! radio)
            compareButton (on ? 1.0f : 0.0f, i);
    }

    for (auto* box : comboBoxes)
    {
        const auto i = box->parameterIndex;
        const auto value = valueForControl (box->lockState, i, values);
        box->setSelectedId ((int) value, juce::dontSendNotification);
        applyComboSideEffects (value, i);
        compareComboBox (value, i);
    }
}

void SynthComponent::readPresetValues (const juce::XmlElement* element, float* values) const
{
    const auto read = [element, values] (const juce::Component* control, int index)
    {
        values[index] = element != nullptr ? (float) element->getDoubleAttribute (control->getName(), 0.0) : 0.0f;
    };

    for (auto* slider : sliders)
        read (slider, slider->parameterIndex);

    for (auto* box : comboBoxes)
        read (box, box->parameterIndex);

    for (auto* button : buttons)
        read (button, button->parameterIndex);
}

std::unique_ptr<juce::XmlElement> SynthComponent::createPresetXml() const
{
    auto element = std::make_unique<juce::XmlElement> (PresetFile::kRootName);

    for (auto* slider : sliders)
        element->setAttribute (slider->getName(), PresetFile::formatSliderValue (slider->parameterIndex, slider->getValue()));

    for (auto* box : comboBoxes)
        element->setAttribute (box->getName(), box->getSelectedId());

    for (auto* button : buttons)
        element->setAttribute (button->getName(), button->getToggleState() ? "1" : "0");

    return element;
}

void SynthComponent::writeValuesToXml (juce::XmlElement& element) const
{
    for (auto* slider : sliders)
        if (slider->lockState != 2)
            element.setAttribute (slider->getName(), PresetFile::formatSliderValue (slider->parameterIndex, slider->getValue()));

    for (auto* box : comboBoxes)
        if (box->lockState != 2)
            element.setAttribute (box->getName(), box->getSelectedId());

    for (auto* button : buttons)
        if (button->lockState != 2)
            element.setAttribute (button->getName(), button->getToggleState() ? "1" : "0");
}

bool SynthComponent::saveUserPreset (juce::String& pathOut) const
{
    pathOut = {};
    const auto appData = getApplicationDataFolder();

    // Without a per-user folder there is nowhere safe to keep it.
    if (appData == juce::File() || appData.isRoot())
        return false;

    juce::XmlElement element (PresetFile::kRootName);
    const auto add = [this, &element] (const juce::Component* control, int index)
    {
        element.setAttribute (control->getName(), (double) currentValues[(size_t) index]);
    };

    for (auto* slider : sliders)
        add (slider, slider->parameterIndex);

    for (auto* box : comboBoxes)
        add (box, box->parameterIndex);

    for (auto* button : buttons)
        add (button, button->parameterIndex);

    const auto file = appData.getChildFile ("Vornix").getChildFile ("userPre.xml");

    if (! PresetFile::write (element, file))
        return false;

    pathOut = file.getFullPathName();
    return true;
}

//==============================================================================
void SynthComponent::setKnobNotches (bool on)
{
    knobNotches = on;

    for (auto* slider : sliders)
        slider->notches = on;

    if (on)
    {
        applyKnobDragSensitivity();
        return;
    }

    for (auto* slider : sliders)
        if (! isFader (*slider))
            slider->setMouseDragSensitivity (kFreeKnobDragPixels);
}

void SynthComponent::hideValuePopups()
{
    for (auto* slider : sliders)
        slider->hidePopup();
}

void SynthComponent::setValuePopupsEnabled (bool on)
{
    for (auto* slider : sliders)
        slider->popupEnabled = on;
}

//==============================================================================
void SynthComponent::setCaptionVisible (juce::Component* control, juce::Label* caption, bool visible)
{
    control->setVisible (visible);

    if (caption != nullptr)
        caption->setVisible (visible);
}

void SynthComponent::buildComboBoxOptions (const juce::XmlElement* features, int* gradeFlags)
{
    using I = Layout::Icon;

    for (auto* slider : sliders)
    {
        const auto value = attributeInt (features, slider->getName());
        setCaptionVisible (slider, slider->caption, value != 0);

        if (slider->parameterIndex == P::oscMix)
            for (auto* name : { "oscMix1Label", "oscMix2Label" })
                if (auto* label = findLabel (name))
                    label->setVisible (value != 0);

        gradeFlags[slider->parameterIndex] = value;

        if (value == 0)
            slider->lockState = 2;
    }

    if (features == nullptr || ! features->hasAttribute ("aAmp2"))
        if (auto* attack = findSliderForParameter (P::aAmpEnv))
            attack->removeStepsNear (2.0f);

    for (auto* title : sectionTitles)
        title->setVisible (attributeInt (features, title->getName()) != 0);

    for (auto* box : comboBoxes)
    {
        const auto value = attributeInt (features, box->getName());
        setCaptionVisible (box, box->caption, value != 0);
        gradeFlags[box->parameterIndex] = value;

        if (value == 0)
            box->lockState = 2;
    }

    const auto has = [features] (const char* name) { return features != nullptr && features->hasAttribute (name); };

    struct MenuItem { const char* text; int id; I icon; const char* needs; };

    const auto rebuild = [&] (int index, std::vector<MenuItem> items, int selected, bool presenceIsEnough)
    {
        auto* box = findComboBoxForParameter (index);
        const auto name = box->getName();
        const bool rebuildIt = presenceIsEnough ? has (name.toRawUTF8()) : attributeInt (features, name) != 0;

        if (! rebuildIt)
        {
            box->lockState = 2;
            return;
        }

        auto* imageBox = dynamic_cast<ComboImageBox*> (box);

        if (imageBox != nullptr)
            imageBox->clearImageItems();
        else
            box->clear (juce::dontSendNotification);

        for (const auto& item : items)
        {
            if (item.needs != nullptr && ! has (item.needs))
                continue;

            if (imageBox != nullptr)
            {
                juce::Image* icon = item.icon == I::saw ? &sawIcon
                                  : item.icon == I::pulse ? &pulseIcons[0]
                                  : item.icon == I::triangle ? &triangleIcon
                                  : item.icon == I::sine ? &sineIcon
                                                         : &sampleHoldIcon;
                imageBox->addImageItem (icon, item.text, item.id);
            }
            else
            {
                box->addItem (item.text, item.id);
            }
        }

        box->setSelectedId (selected, juce::sendNotificationAsync);
    };

    rebuild (P::osc1Wave, { { "SAW", 1, I::saw, nullptr }, { "PULSE", 2, I::pulse, nullptr },
                            { "TRIANGLE", 4, I::triangle, "osc1Tri" }, { "SINE", 5, I::sine, "osc1Sine" } }, 1, false);
    rebuild (P::osc2Wave, { { "SAW", 1, I::saw, nullptr }, { "PULSE", 2, I::pulse, nullptr },
                            { "TRIANGLE", 4, I::triangle, "osc2Tri" }, { "SINE", 5, I::sine, "osc2Sine" } }, 1, false);
    rebuild (P::filterType, { { "LOW PASS", 1, I::none, nullptr }, { "HIGH PASS", 3, I::none, "highPass" },
                              { "BAND PASS", 4, I::none, "bandPass" } }, 1, false);

    std::vector<MenuItem> lfoWaves { { "TRIANGLE", 2, I::triangle, nullptr } };

    if (! has ("lfoTriOnly"))
        lfoWaves.insert (lfoWaves.end(), { { "SAW", 3, I::saw, nullptr }, { "PULSE", 5, I::pulse, nullptr },
                                           { "S&H", 6, I::sampleHold, nullptr } });

    rebuild (P::lfoWave, lfoWaves, 2, false);
    rebuild (P::lfoDest, { { "OFF", 1, I::none, nullptr }, { "PITCH", 2, I::none, nullptr },
                           { "PITCH OSC 2", 4, I::none, "lfoPitchOsc2" }, { "PW", 5, I::none, nullptr },
                           { "VOLUME", 8, I::none, nullptr }, { "CUTOFF", 9, I::none, nullptr },
                           { "PAN", 10, I::none, nullptr } }, 1, false);
    rebuild (P::mEnvDest, { { "OFF", 1, I::none, nullptr }, { "PITCH", 4, I::none, nullptr },
                            { "PITCH OSC 2", 3, I::none, "mEnvDestOsc2" }, { "FM", 5, I::none, "mEnvDestFM" } }, 1, false);
    rebuild (P::mwDest, { { "OFF", 1, I::none, nullptr }, { "CUTOFF", 2, I::none, "mwCutoff" },
                          { "RES", 3, I::none, "mwRes" }, { "LFO AMT", 4, I::none, "mwLFOAmt" },
                          { "LFO RATE", 5, I::none, "mwLFORate" } }, 1, true);
    rebuild (P::velDest, { { "OFF", 1, I::none, nullptr }, { "VOLUME", 2, I::none, "velDestVol" },
                           { "CUTOFF", 3, I::none, "velDestCutoff" }, { "FILTER ENV", 4, I::none, "velDestEnv" } }, 1, true);

    for (auto* button : buttons)
    {
        const auto value = attributeInt (features, button->getName());
        setCaptionVisible (button, button->caption, value != 0);
        gradeFlags[button->parameterIndex] = value;

        if (value == 0)
            button->lockState = 2;
    }
}

void SynthComponent::applyLessonFeatureLocks (const juce::XmlElement* features)
{
    const auto lockedByLesson = [features] (const juce::Component* control)
    {
        return attributeInt (features, control->getName()) == 2;
    };

    for (auto* slider : sliders)
    {
        if (! lockedByLesson (slider))
            continue;

        slider->alpha = 0.2f;
        slider->setAlpha (0.2f);

        if (isFader (*slider))
            SynthLookAndFeel::setEnvelopeHighlight (slider->getName(), false);

        slider->setEnabled (false);
        slider->lockState = 2;

        if (slider->caption != nullptr)
            slider->caption->setEnabled (false);

        if (slider->parameterIndex == P::oscMix)
            for (auto* name : { "oscMix1Label", "oscMix2Label" })
                if (auto* label = findLabel (name))
                    label->setEnabled (false);
    }

    for (auto* box : comboBoxes)
    {
        if (! lockedByLesson (box))
            continue;

        box->alpha = 0.2f;
        box->setAlpha (0.2f);
        box->setEnabled (false);
        box->lockState = 2;

        if (box->caption != nullptr)
            box->caption->setEnabled (false);
    }

    for (auto* button : buttons)
    {
        if (! lockedByLesson (button))
            continue;

        button->setEnabled (false);
        button->lockState = 2;

        if (button->caption != nullptr)
            button->caption->setEnabled (false);
    }
}

void SynthComponent::lockControl (int i)
{
    if (auto* slider = findSliderForParameter (i))
    {
        if (slider->lockState == 2)
            return;

        slider->setUnlockedLook (false);
        slider->lockState = 1;

        if (slider->caption != nullptr)
            slider->caption->setEnabled (false);
    }
    else if (auto* box = findComboBoxForParameter (i))
    {
        if (box->lockState == 2)
            return;

        box->setUnlockedLook (false);
        box->lockState = 1;

        if (box->caption != nullptr)
            box->caption->setEnabled (false);
    }
    else if (auto* button = findButtonForParameter (i))
    {
        if (button->lockState == 2)
            return;

        button->setEnabled (false);
        button->lockState = 1;

        if (button->caption != nullptr)
            button->caption->setEnabled (false);
    }
}

void SynthComponent::unlockAllControls()
{
    for (auto* slider : sliders)
    {
        if (slider->lockState == 2)
            continue;

        slider->lockState = 0;

        if (slider->caption != nullptr)
            slider->caption->setEnabled (true);

        slider->setUnlockedLook (true);
    }

    for (auto* box : comboBoxes)
    {
        if (box->lockState == 2)
            continue;

        box->lockState = 0;

        if (box->caption != nullptr)
            box->caption->setEnabled (true);

        box->alpha = 1.0f;
        box->setAlpha (1.0f);
        box->setEnabled (true);
    }

    for (auto* button : buttons)
    {
        if (button->lockState == 2)
            continue;

        button->lockState = 0;

        if (button->caption != nullptr)
            button->caption->setEnabled (true);

        button->setEnabled (true);
    }
}

void SynthComponent::compareAllWithTarget (PatchGraderInterface& grader)
{
    const auto& t = targetValues;
    grader.setPatchValues (targetValues.data(), currentValues.data());

    for (auto* slider : sliders)
    {
        const auto i = slider->parameterIndex;

        if (std::abs ((float) slider->getValue() - t[(size_t) i]) < toleranceOf (*slider))
            continue;

        if (grader.isParameterActive (i, true))
        {
            slider->addWrongValue ((float) slider->getValue());

            if (slider->markState != 3)
                slider->markState = 2;

            slider->repaint();
        }
    }

    for (auto* box : comboBoxes)
    {
        const auto i = box->parameterIndex;
        const auto chosen = box->getSelectedId();
        const auto target = (int) t[(size_t) i];

        if (chosen == target || (i == P::voiceCount && target > 1 && chosen >= target))
            continue;

        if (grader.isParameterActive (i, true))
        {
            box->addWrongValue (chosen);

            if (box->markState != 3)
                box->markState = 2;

            box->repaint();
        }
    }

    for (auto* button : buttons)
    {
        const auto i = button->parameterIndex;
        const int state = button->getToggleState() ? 1 : 0;

        if ((float) state == t[(size_t) i])
            continue;

        if (grader.isParameterActive (i, true))
        {
            button->triedValue = state;
            button->markState = 2;
            showStateImages (*button);
            button->repaint();
        }
    }
}

void SynthComponent::clearMarks()
{
    for (auto* slider : sliders)
        if (slider->markState != 3)
            slider->markState = 0;

    for (auto* box : comboBoxes)
        if (box->markState != 3)
            box->markState = 0;

    for (auto* button : buttons)
    {
        button->markState = 0;
        showStateImages (*button);
    }

    repaint();
}

void SynthComponent::clearWrongValues()
{
    for (auto* slider : sliders)
        slider->wrongValues.clear();

    for (auto* box : comboBoxes)
        box->wrongValues.clear();

    for (auto* button : buttons)
        button->triedValue = -1;
}

void SynthComponent::showHiddenPatchSliders()
{
    for (auto* slider : sliders)
    {
        if (slider->lockState != 0)
            continue;

        slider->dragEnabled = false;
        slider->restValue = targetValues[(size_t) slider->parameterIndex];
    }
}

void SynthComponent::showUserPatchSliders()
{
    for (auto* slider : sliders)
    {
        if (slider->lockState != 0)
            continue;

        slider->dragEnabled = true;
        slider->restValue = currentValues[(size_t) slider->parameterIndex];
    }
}

juce::Array<float> SynthComponent::getKnobSteps (int parameterIndex) const
{
    if (auto* slider = findSliderForParameter (parameterIndex))
    {
        juce::Array<float> steps;

        for (auto step : slider->steps)
            steps.add (step);

        return steps;
    }

    return {};
}
