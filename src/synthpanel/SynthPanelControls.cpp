// Builds the panel's children from the layout table, places them and finds them again; keeps the
// two radio groups. Message thread only.

#include "synthpanel/SynthPanelControls.h"

#include "controls/ComboImageBox.h"
#include "controls/DBSlider.h"
#include "controls/FineSlider.h"
#include "controls/FixedSlider.h"
#include "controls/MixSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "controls/OscMixSlider.h"
#include "controls/PWSlider.h"
#include "controls/RhythmSlider.h"
#include "controls/SemiSlider.h"
#include "controls/TimeSlider.h"
#include "controls/ZeroToOneSlider.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthPanelLayout.h"

namespace
{
using P = SynthParameter;
using Layout = SynthPanelLayout;

// Pixels a fader takes for its whole travel. configureSliders sets this on faders after the
// layout's own drag distances, so it wins for them.
constexpr int kFaderDragPixels = 50;
// Radio group ids handed to JUCE. Buttons that share a non-zero id under the same parent turn each
// other off, so the two groups need different ids.
constexpr int kLfoRadioGroup = 2;
constexpr int kVoiceRadioGroup = 1;

// Picks the FixedSlider subclass for a layout class, and every subclass gets the same name and
// notches. C::fixed, and any value the switch does not list, falls through to a plain FixedSlider.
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

// Text for a label name. The free labels are searched first, then the control captions. A name
// found in neither gives an empty string, so a creation-order label name missing from both tables
// shows no text.
juce::String labelText (const juce::String& name)
{
    for (const auto& label : Layout::getFreeLabels())
        if (name == label.name)
            return label.text;

    for (const auto& control : Layout::getControls())
        if (control.captionName != nullptr && name == control.captionName)
            return control.captionText;

    return {};
}

// Linear search of one typed list: the first control with the index wins, and nullptr means none.
// collectControls fills these lists, so before build every search fails.
template <typename Control>
Control* findByParameter (const std::vector<Control*>& controls, int parameterIndex)
{
    for (auto* control : controls)
        if (control->parameterIndex == parameterIndex)
            return control;

    return nullptr;
}

// Section titles are the leading sectionTitleCount entries of the free-label table. Any later
// entry counts as a plain label.
bool isSectionTitle (const juce::String& name)
{
    for (int i = 0; i < Layout::sectionTitleCount; ++i)
        if (name == Layout::getFreeLabels()[(size_t) i].name)
            return true;

    return false;
}
} // namespace

//==============================================================================
SynthPanelControls::~SynthPanelControls()
{
    // The controls go last-created first.
    while (! children.empty())
        children.pop_back();
}

// The order matters. The creation order puts some labels after their controls (mainVol before
// mainVolLabel, the amp faders before their labels), so captions can only be attached once every
// child exists. collectControls then reads the controlsByIndex that createControls filled.
void SynthPanelControls::build (juce::Component& panel, SynthPanelImages& images)
{
    createControls (panel, images);
    attachControlLabels();
    collectControls();
}

// Walks the creation order, and a name that is not a parameter id becomes a SynthLabel. Each child
// is added to the panel in turn, so later names sit above earlier ones in the panel's z-order.
// children owns everything; controlsByIndex only points.
void SynthPanelControls::createControls (juce::Component& panel, SynthPanelImages& images)
{
    for (const auto& name : Layout::getCreationOrder())
    {
        if (! isParameterId (name))
        {
            auto label = std::make_unique<SynthLabel> (name, labelText (name));

            // Captions get the small caption font here. Section titles keep the default font until
            // styleSectionTitles sets theirs.
            if (! isSectionTitle (name))
                label->setFont (juce::Font ("Arial", 9.0f, juce::Font::plain));

            panel.addAndMakeVisible (*label);
            children.push_back (std::move (label));
            continue;
        }

        const auto index = getParameterIndex (name);
        auto control = createControl (name, index, images);
        panel.addAndMakeVisible (*control);
        // The raw pointer stays valid after the unique_ptr moves into children, because moving a
        // unique_ptr does not move the object it owns.
        controlsByIndex[(size_t) index] = control.get();
        children.push_back (std::move (control));
    }
}

// Turns one layout entry into a control. Buttons and the two menu kinds return from their cases; a
// slider breaks out of the switch and is built below it.
std::unique_ptr<juce::Component> SynthPanelControls::createControl (const juce::String& name, int index,
                                                                   SynthPanelImages& images)
{
    using K = Layout::Kind;
    using S = Layout::ImageSet;

    const auto& spec = *Layout::findControl (index);

    switch (spec.kind)
    {
        case K::button:
        {
            // The button borrows the six switch pictures (on states first, then off states) and
            // the pressed picture by pointer, so the SynthPanelImages must outlive it.
            auto button = std::make_unique<MyButton> (name, images.buttonImages.data(), &images.buttonPressedImage);
            button->parameterIndex = index;

            // Only these five buttons join radio groups. The group vectors also let
            // clearOtherRadioButtons and getRadioGroupOf find their members.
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

            // LFO mono starts on, so the LFO group begins with one member on. No notification goes
            // out while the panel is still being built.
            if (index == P::lfoMono)
            {
                button->setToggleState (true, juce::dontSendNotification);
                button->showOnImages();
            }
            else
            {
                button->showOffImages();
            }

            return button;
        }

        case K::imageBox:
        {
            // Only the two oscillator wave menus get the pulse icon set. The sub and LFO wave
            // menus get nullptr, even though both list a pulse item.
            const bool hasPulseSet = index == P::osc1Wave || index == P::osc2Wave;
            auto box = std::make_unique<ComboImageBox> (name, images.getImageSet (spec.images),
                                                        hasPulseSet ? images.pulseIcons.data() : nullptr);
            box->stretchImages();
            box->parameterIndex = index;

            // Items with Icon::none pass a null icon, because getIcon returns nullptr for it.
            for (const auto& item : spec.items)
                box->addImageItem (images.getIcon (item.icon), item.text, item.id);

            return box;
        }

        case K::comboBox:
        {
            auto box = std::make_unique<MyComboBox> (name, images.getImageSet (spec.images), "dark");
            box->parameterIndex = index;

            for (const auto& item : spec.items)
                box->addItem (item.text, item.id);

            return box;
        }

        case K::slider:
            break;
    }

    auto slider = makeSlider (spec.sliderClass, name, spec.steps);
    slider->setKnobImages (images.getImageSet (spec.images));
    // Faders are later recognised only by this style (see isFader), so the fader picture set and
    // LinearVertical must stay paired.
    slider->setSliderStyle (spec.images == S::fader ? juce::Slider::LinearVertical : juce::Slider::RotaryVerticalDrag);
    slider->setParameterIndex (index);

    // Only the two fine-tune knobs carry an overlay picture.
    if (index == P::osc1Fine)
        slider->setOverlay (&images.osc1FineOverlay, 1);
    else if (index == P::osc2Fine)
        slider->setOverlay (&images.osc2FineOverlay, 0);

    return slider;
}

// Records each entry's caption by parameter index for layOut (nullptr when it has none) and hands
// it to the control. The casts are tried in turn; a control matching none still has its caption
// placed by layOut.
void SynthPanelControls::attachControlLabels()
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

// Fills the typed lists in the layout's order lists, which fixes the order that the getters and
// configureSliders see. A kind mismatch would store nullptr, since dynamic_cast gives nullptr
// there.
void SynthPanelControls::collectControls()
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

//==============================================================================
void SynthPanelControls::configureSliders (juce::Component& popupParent, juce::Slider::Listener& listener)
{
    // Runs before the loops below, so the fader distance set in the last loop overrides it.
    applyKnobDragSensitivity();

    for (auto* slider : sliders)
    {
        const auto index = slider->parameterIndex;
        // kParameterRanges is indexed by parameter index, like controlsByIndex. Alt plus
        // double-click returns the knob to the range's default.
        const auto& range = kParameterRanges[(size_t) index];
        // The decimal steps the catalogue means (0.05, not the float nearest it), so that the
        // knob's own snapping lands on values a preset stores exactly.
        slider->setRange (PresetFile::toDecimal (range.minimum), PresetFile::toDecimal (range.maximum),
                          PresetFile::toDecimal (range.interval));
        slider->setDoubleClickReturnValue (true, range.defaultValue, juce::ModifierKeys::altModifier);
    }

    // This is a separate pass after every range is set, because setSkewFactorFromMidPoint derives
    // the skew from the slider's current range. For a range 0..10000 with centre 1000, the mid
    // point sits at proportion 0.1, giving a skew of log 0.5 / log 0.1, about 0.30. A centre of
    // zero or below means the parameter's own skew factor is used instead.
    for (auto* slider : sliders)
    {
        const auto index = slider->parameterIndex;
        const auto centre = getParameterCentre (index);

        if (centre > 0.0)
            slider->setSkewFactorFromMidPoint (centre);
        else
            slider->setSkewFactor (getParameterSkew (index), false);
    }

    for (auto* slider : sliders)
    {
        // The popup is off for both drag and hover; the parent and 2000 ms timeout are passed
        // anyway. There is no text box and no wheel, and the listener hears every knob.
        slider->setPopupDisplayEnabled (false, false, &popupParent, 2000);
        slider->setScrollWheelEnabled (false);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        slider->addListener (&listener);

        // With snapping off, a fader moves by the distance dragged from where the press began
        // instead of jumping to the pointer, and its whole travel takes kFaderDragPixels.
        if (isFader (*slider))
        {
            slider->setSliderSnapsToMousePosition (false);
            slider->setMouseDragSensitivity (kFaderDragPixels);
        }
    }
}

// Only entries with a positive drag distance change the slider; zero keeps its own. oscMix's 150,
// for example, makes a full turn of that knob take 150 pixels of vertical drag.
void SynthPanelControls::applyKnobDragSensitivity()
{
    for (auto* slider : sliders)
        if (const auto* spec = Layout::findControl (slider->parameterIndex); spec != nullptr && spec->dragSensitivity > 0)
            slider->setMouseDragSensitivity (spec->dragSensitivity);
}

void SynthPanelControls::styleSectionTitles (const juce::Font& titleFont)
{
    for (auto* title : sectionTitles)
    {
        // setFont is skipped when the title already has that font; the colour is set every time.
        if (title->getFont() != titleFont)
            title->setFont (titleFont);

        title->setColour (juce::Label::textColourId, juce::Colour (0xff393939));
    }
}

// Places the controls from the layout table, then their captions, then the free labels by name. An
// entry with empty bounds, such as lfoSync, gets zero bounds and takes no space. key, mwAmt and
// velAmt get a fixed 33 by 36 box at their corner; other sliders take their picture's size from
// their top-left.
void SynthPanelControls::layOut()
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

        // A caption is placed even when its control's bounds are empty; lfoSync's caption has
        // empty bounds too.
        if (auto* caption = captions[(size_t) spec.index])
            caption->setBounds (spec.captionBounds);
    }

    // After this loop the key caption is moved once more, so that step must stay last. With the
    // knob at x 340 and width 33, it lands at 340 + (33 - 26) × 0.5 = 343.5, cut to 343. Its top
    // is the knob bottom 53 - 3 = 50, the same place the layout entry gives.
    for (const auto& label : Layout::getFreeLabels())
        if (auto* component = findLabel (label.name))
            component->setBounds (label.bounds);

    // The key caption is centred under its (reduced) knob.
    if (auto* key = controlsByIndex[P::key]; key != nullptr && captions[P::key] != nullptr)
        captions[P::key]->setBounds ((int) (key->getX() + (key->getWidth() - 26) * 0.5), key->getBottom() - 3, 26, 8);
}

//==============================================================================
SynthLabel* SynthPanelControls::findLabel (const juce::String& name) const
{
    // Linear search of children by component name, which SynthLabel passes to juce::Label. The
    // first match wins, and nullptr means no label has the name.
    for (const auto& child : children)
        if (auto* label = dynamic_cast<SynthLabel*> (child.get()); label != nullptr && label->getName() == name)
            return label;

    return nullptr;
}

// These lookups search only the collected typed lists, so a parameter whose control is of another
// kind gives nullptr.
FixedSlider* SynthPanelControls::findSliderForParameter (int parameterIndex) const
{
    return findByParameter (sliders, parameterIndex);
}

MyButton* SynthPanelControls::findButtonForParameter (int parameterIndex) const
{
    return findByParameter (buttons, parameterIndex);
}

MyComboBox* SynthPanelControls::findComboBoxForParameter (int parameterIndex) const
{
    return findByParameter (comboBoxes, parameterIndex);
}

//==============================================================================
void SynthPanelControls::clearOtherRadioButtons (MyButton* button)
{
    // Turns off every other member. Pictures switch to off only for visible members, and the
    // toggle state changes only where it is on, so members already off are left alone.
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

    // The LFO group clears silently, while the voice group clears with notifications, so listeners
    // hear each voice button switched off. A button in neither group changes nothing.
    if (std::find (lfoModeGroup.begin(), lfoModeGroup.end(), button) != lfoModeGroup.end())
        clearOthers (lfoModeGroup, juce::dontSendNotification);
    else if (std::find (voiceModeGroup.begin(), voiceModeGroup.end(), button) != voiceModeGroup.end())
        clearOthers (voiceModeGroup, juce::sendNotification);
}

// A parameter in neither group gets a static empty list, so callers can loop over the result
// without a check and keep the reference.
const std::vector<MyButton*>& SynthPanelControls::getRadioGroupOf (int parameterIndex) const
{
    static const std::vector<MyButton*> none;

    if (parameterIndex == P::mono || parameterIndex == P::legato || parameterIndex == P::poly)
        return voiceModeGroup;

    if (parameterIndex == P::lfoMono || parameterIndex == P::lfoPoly)
        return lfoModeGroup;

    return none;
}

// The same five parameters that createControl puts into the two radio groups.
bool SynthPanelControls::isRadioButton (int parameterIndex)
{
    return parameterIndex == P::lfoMono || parameterIndex == P::lfoPoly || parameterIndex == P::mono
           || parameterIndex == P::legato || parameterIndex == P::poly;
}

//==============================================================================
bool SynthPanelControls::isFree (const juce::Component& control)
{
    // A component of none of the three control kinds counts as not free.
    if (auto* slider = dynamic_cast<const MySlider*> (&control))
        return slider->lockState == LockState::free;

    if (auto* box = dynamic_cast<const MyComboBox*> (&control))
        return box->lockState == LockState::free;

    if (auto* button = dynamic_cast<const MyButton*> (&control))
        return button->lockState == LockState::free;

    return false;
}

bool SynthPanelControls::isParameterAvailable (int parameterIndex) const
{
    // The range check comes before the array read, so an index of -1 or kParameterCount gives
    // false. A parameter with no control also gives false.
    if (parameterIndex < 0 || parameterIndex >= kParameterCount)
        return false;

    const auto* control = controlsByIndex[(size_t) parameterIndex];
    return control != nullptr && isFree (*control) && control->isVisible();
}

void SynthPanelControls::showStateImages (MyButton& button)
{
    if (button.getToggleState())
        button.showOnImages();
    else
        button.showOffImages();
}

// Faders are the sliders that createControl gave the LinearVertical style.
bool SynthPanelControls::isFader (const juce::Slider& slider)
{
    return slider.getSliderStyle() == juce::Slider::LinearVertical;
}

float SynthPanelControls::toleranceOf (const FixedSlider& slider)
{
    // Half the smallest gap between the slider's notches. With a gap of 0.1, values within 0.05 of
    // a notch count as on it.
    return slider.smallestStepGap * 0.5f;
}
