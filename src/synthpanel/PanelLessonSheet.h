#pragma once

#include "engine/SynthParameters.h"
#include "synthpanel/PatchGraderInterface.h"
#include "synthpanel/SynthPanelControls.h"

/*  What a lesson does to the panel: its sheet of features shows, hides and
    locks controls and thins their menus (and says which parameters are
    graded); marks show a control right or wrong, remember the values judged
    wrong, and freeze the free knobs while the hidden patch is shown.
    Message thread only.
*/
class PanelLessonSheet
{
public:
    PanelLessonSheet (juce::Component& panel, SynthPanelControls& controls, SynthPanelImages& images);

    /** Shows the controls the sheet names under the titles of their sections, rebuilds the menus
        to the items it offers and fills `gradeFlags` with each parameter's sheet entry; controls
        it leaves out are hidden, and so are the titles of sections it leaves out whole. */
    void buildComboBoxOptions (const juce::XmlElement* features, int* gradeFlags);
    /** Greys out and locks the controls the sheet marks as shown but fixed. */
    void applyLessonFeatureLocks (const juce::XmlElement* features);
    void lockControl (int parameterIndex);
    void unlockAllControls();

    void markControl (int parameterIndex, bool correct);
    /** Marks wrong (and remembers) every control off its target that the grader counts. */
    void compareAllWithTarget (PatchGraderInterface& grader, const PresetValues& hiddenPatch,
                               const PresetValues& userPatch);
    void clearMarks();
    void clearWrongValues();

    /** The free knobs show the patch's values and ignore the mouse, or follow it again. */
    void freezeFreeKnobsAt (const PresetValues& values);
    void releaseFreeKnobsAt (const PresetValues& values);

private:
    static void setCaptionVisible (juce::Component* control, juce::Label* caption, bool visible);
    void showFreeKnobsAt (const PresetValues& values, bool draggable);

    juce::Component& panel;
    SynthPanelControls& controls;
    SynthPanelImages& images;

    JUCE_DECLARE_NON_COPYABLE (PanelLessonSheet)
};
