#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "engine/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetHandler.h"
#include "synthpanel/SynthComponent.h"

using P = SynthParameter;

namespace
{
class PresetRenderTest : public WithProgramLook
{
protected:
    ScopedTemporaryHome home;
    InMemoryMidiMap midiMap;

    /** A patch that uses most sections, on the knobs' notches where it matters little. */
    static PresetValues makeRichPatch()
    {
        auto patch = makeDefaultPresetValues();
        patch[P::osc1On] = 1;
        patch[P::osc2On] = 1;
        patch[P::osc2Wave] = 2;
        patch[P::osc2Semi] = 7;
        patch[P::osc2PW] = 0.25f;
        patch[P::oscMix] = 0.3f;
        patch[P::subVol] = -8;
        patch[P::cutoff] = 0.5f;
        patch[P::res] = 0.369f;
        patch[P::fEnvAmt] = 0.5f;
        patch[P::dFilEnv] = 375;
        patch[P::sFilEnv] = 0.2f;
        patch[P::aAmpEnv] = 2;
        patch[P::lfoDest] = 9;
        patch[P::lfoAmt] = 0.3f;
        patch[P::poly] = 1;
        patch[P::voiceCount] = 4;
        patch[P::chorusMix] = 0.3f;
        patch[P::reverbMix] = 0.2f;
        patch[P::mainVol] = -6;
        return patch;
    }

    /** Plays middle C for half a second on the rig, after the patch has settled. */
    static std::vector<float> playNote (SourceRig& rig)
    {
        rig.render (2048);
        rig.clear();
        rig.keyboardState.noteOn (1, 60, 0.8f);
        rig.render (24000);
        return rig.left;
    }
};
} // namespace

// Loading a saved preset and playing a note sounds the same as setting the panel's
// controls to the same values by hand.
TEST_F (PresetRenderTest, LoadedPresetSoundsLikeTheSameControlsSetByHand)
{
    const auto patch = makeRichPatch();
    const auto file = home.getFolder().getChildFile ("Rich.syn");
    {
        RecordingSynthOwner silent;
        SynthComponent writer (&silent, &midiMap);
        writer.applyValues (patch.data());
        PresetHandler handler (&writer, &silent);
        ASSERT_TRUE (handler.savePresetFile (*writer.createPresetXml(), file.getFullPathName()));
    }

    SourceRig loadedRig;
    SynthComponent loadedPanel (loadedRig.source.get(), &midiMap);
    PresetHandler loadedHandler (&loadedPanel, loadedRig.source.get());
    ASSERT_TRUE (loadedHandler.loadPresetFile (file));
    pumpMessagesFor (50);
    const auto loaded = playNote (loadedRig);

    SourceRig handRig;
    SynthComponent handPanel (handRig.source.get(), &midiMap);

    for (auto* button : handPanel.getButtons())
        if (patch[(size_t) button->parameterIndex] > 0.0f && ! button->getToggleState())
            button->setToggleState (true, juce::sendNotification);

    for (auto* button : handPanel.getButtons())
        if (patch[(size_t) button->parameterIndex] == 0.0f && button->getToggleState()
            && button->getRadioGroupId() == 0)
            button->setToggleState (false, juce::sendNotification);

    pumpMessagesFor (50);

    for (auto* box : handPanel.getComboBoxes())
        box->setSelectedId ((int) patch[(size_t) box->parameterIndex], juce::sendNotificationSync);

    for (auto* slider : handPanel.getSliders())
        slider->setValue (patch[(size_t) slider->parameterIndex], juce::sendNotificationSync);

    pumpMessagesFor (50);
    const auto byHand = playNote (handRig);

    ASSERT_EQ (loaded.size(), byHand.size());
    EXPECT_GT (getRms (loaded.data(), (int) loaded.size()), 0.01) << "the note sounds";

    float largestDifference = 0.0f;
    for (size_t i = 0; i < loaded.size(); ++i)
        largestDifference = std::max (largestDifference, std::abs (loaded[i] - byHand[i]));

    EXPECT_LT (largestDifference, 1.0e-5f);
}
