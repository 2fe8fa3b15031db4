/*
 * Builds the panel a student would see for a lesson's control sheet and checks patch values
 * against it. The constructor sizes the panel and either marks every parameter shown and graded
 * for "all" or passes the sheet XML and the entries array to the panel's combo-box setup. After
 * that, findValuesNotOffered asks isOffered about each shown parameter, which looks first for a
 * menu and then for knob steps.
 */
#include "LessonSheet.h"

#include "controls/MyComboBox.h"
#include "synthpanel/SynthPanelLayout.h"

namespace
{
// Knob steps are floats, so a value counts as a step when it lies within this distance of one.
constexpr float kStepTolerance = 1.0e-4f;
}

LessonSheet::LessonSheet (SynthOwner& panelOwner, const juce::var& controls) : panel (&panelOwner)
{
    panel.setSize (SynthPanelLayout::panelWidth, SynthPanelLayout::panelHeight);

    // With "all", no menu options are built from a sheet, and every entry becomes 1 (shown and
    // graded).
    if (controls.toString() == "all")
    {
        sheetEntries.fill (1);
        return;
    }

    const auto sheet = makeSheetXml (controls);
    panel.buildComboBoxOptions (sheet.get(), sheetEntries.data());
}

std::unique_ptr<juce::XmlElement> LessonSheet::makeSheetXml (const juce::var& controls)
{
    auto sheet = std::make_unique<juce::XmlElement> ("controls");

    // Any var that is not an object, "all" included, gives an empty "controls" element; each
    // property's value is cast to an integer attribute.
    if (auto* object = controls.getDynamicObject())
        for (const auto& control : object->getProperties())
            sheet->setAttribute (control.name, (int) control.value);

    return sheet;
}

juce::StringArray LessonSheet::findValuesNotOffered (const PresetValues& values) const
{
    juce::StringArray problems;

    // Hidden parameters (entry 0) are skipped, so a patch may hold any value for controls the
    // student cannot see.
    for (int p = 0; p < kParameterCount; ++p)
        if (sheetEntries[(size_t) p] != 0 && ! isOffered (p, values[(size_t) p]))
            problems.add (juce::String (kParameterIds[(size_t) p]) + " = " + juce::String (values[(size_t) p]));

    return problems;
}

bool LessonSheet::isOffered (int parameterIndex, float value) const
{
    // A menu value has to be a whole number that matches the id of one of the box's items, so 2.0
    // passes only if item id 2 exists, and 2.5 never passes.
    if (auto* box = panel.findComboBoxForParameter (parameterIndex))
        return value == std::round (value) && box->indexOfItemId ((int) value) >= 0;

    const auto steps = panel.getKnobSteps (parameterIndex);

    if (steps.isEmpty())
        return true;   // a switch, a continuous knob or no control: the value check covers them

    return std::any_of (steps.begin(), steps.end(),
                        [value] (float step) { return std::abs (step - value) < kStepTolerance; });
}
