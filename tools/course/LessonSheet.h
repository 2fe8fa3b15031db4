#pragma once

#include "engine/SynthParameters.h"
#include "synthpanel/SynthComponent.h"

#include <juce_core/juce_core.h>

#include <memory>

class SynthOwner;

/*  A lesson's control sheet as the student meets it: the panel built from the sheet,
    which shows only the sheet's controls and offers only the menu items its feature
    flags allow (a WAVE box without "osc1Tri" has no TRIANGLE) and only the knob steps
    it allows. A patch that sets a shown control to a value the panel does not offer
    leaves that control blank or unreachable, so every patch of a lesson is checked
    against its sheet.
*/
class LessonSheet
{
public:
    /** `controls` is the lesson's "controls" object, or "all" for the whole panel. */
    LessonSheet (SynthOwner& panelOwner, const juce::var& controls);

    /** The sheet as the lesson definition holds it: one integer attribute per entry. */
    static std::unique_ptr<juce::XmlElement> makeSheetXml (const juce::var& controls);

    /** The shown controls of `values` that the sheet does not offer, as "id = value". */
    juce::StringArray findValuesNotOffered (const PresetValues& values) const;

    /** The sheet's entry for a parameter: 1 shown and graded, 2 shown, 0 hidden. */
    int getEntry (int parameterIndex) const noexcept { return sheetEntries[(size_t) parameterIndex]; }

    SynthComponent& getPanel() noexcept { return panel; }

private:
    bool isOffered (int parameterIndex, float value) const;

    SynthComponent panel;
    std::array<int, kParameterCount> sheetEntries {};
};
