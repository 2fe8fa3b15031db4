/*
 * Checks, by rendering audio through a SourceRig, that loading presets sets the engine the same
 * way the panel's controls do, and checks how saved values are written as text. Panels get an
 * in-memory controller map, and their owner is the rig's source, so the engine that renders is the
 * one the handler drives. Presets are written either through a panel and handler or directly with
 * PresetFile::write, then loaded with PresetHandler. playNote renders a settling block, clears it,
 * then records one note, so two rigs can be compared sample by sample.
 */
#include "controls/FixedSlider.h"
#include "controls/MyButton.h"
#include "controls/MyComboBox.h"
#include "engine/EngineTestSupport.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetFile.h"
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
        // The patch starts from the defaults, so every parameter not set below keeps its default
        // value.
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
        // The settling block is rendered and then cleared, so earlier changes do not show up in
        // the compared output.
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
        // The preset is written from a panel on a recording owner, which stays silent; the scope
        // ends both before any rig plays.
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
    // Messages are pumped, so any updates that go out asynchronously reach the engine before the
    // note plays.
    pumpMessagesFor (50);
    const auto loaded = playNote (loadedRig);

    SourceRig handRig;
    SynthComponent handPanel (handRig.source.get(), &midiMap);

    // All buttons that should be on are turned on first. Then only buttons outside radio groups
    // are turned off, because group members go off when another member comes on.
    for (auto* button : handPanel.getButtons())
        if (patch[(size_t) button->parameterIndex] > 0.0f && ! button->getToggleState())
            button->setToggleState (true, juce::sendNotification);

    for (auto* button : handPanel.getButtons())
        if (patch[(size_t) button->parameterIndex] == 0.0f && button->getToggleState()
            && button->getRadioGroupId() == 0)
            button->setToggleState (false, juce::sendNotification);

    pumpMessagesFor (50);

    // Menus are set before sliders, with synchronous notifications, so each change reaches the
    // engine the same way a user's change would.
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

    // Both rigs must play the same samples to within 1e-5.
    EXPECT_LT (largestDifference, 1.0e-5f);
}

// A file with none or several members of a radio group on loads with exactly one on, the
// same one on the panel and in the engine that plays.
TEST_F (PresetRenderTest, RadioGroupsFromAFileEndWithOneMemberOnInPanelAndEngine)
{
    struct Case { float mono, legato, poly, lfoMono, lfoPoly; int voiceMode; bool lfoPolyOn; };
    // In case two, legato and poly are both on and legato wins, and lfoMono wins over lfoPoly,
    // because the first member set takes the group.
    const Case cases[] = {
        { 0, 0, 0, 0, 0, 0, false },   // none: the start-up choices, mono and LFO mono
        { 0, 1, 1, 1, 1, 1, false },   // two: the first one set
        { 1, 0, 1, 0, 1, 0, true },
        { 0, 0, 1, 0, 1, 2, true },
    };

    SourceRig rig;
    // One rig and one panel serve all the cases, so each case must first reset both of them to a
    // known state.
    SynthComponent panel (rig.source.get(), &midiMap);
    PresetHandler handler (&panel, rig.source.get());
    const auto findButton = [&panel] (int index) -> MyButton*
    {
        for (auto* button : panel.getButtons())
            if (button->parameterIndex == index)
                return button;
        return nullptr;
    };

    int caseNumber = 0;
    for (const auto& c : cases)
    {
        // Each case starts from poly with LFO poly, so a group left alone would show.
        auto start = makeRichPatch();
        start[P::lfoPoly] = 1;
        // The panel and the engine are both set directly to the starting patch, and a short render
        // lets the engine take it up.
        panel.applyValues (start.data());
        rig.source->applyPresetValues (start);
        rig.render (512);

        auto patch = makeRichPatch();
        patch[P::mono] = c.mono;
        patch[P::legato] = c.legato;
        patch[P::poly] = c.poly;
        patch[P::lfoMono] = c.lfoMono;
        patch[P::lfoPoly] = c.lfoPoly;
        // The XML is built here rather than through a panel, so combinations a panel could not
        // produce still reach the file.
        juce::XmlElement xml (PresetFile::kRootName);
        for (int i = 0; i < kParameterCount; ++i)
            xml.setAttribute (kParameterIds[(size_t) i], patch[(size_t) i]);
        const auto file = home.getFolder().getChildFile ("Radio" + juce::String (caseNumber++) + ".syn");
        ASSERT_TRUE (PresetFile::write (xml, file));

        ASSERT_TRUE (handler.loadPresetFile (file));
        rig.render (512);

        // Voice modes are numbered 0 for mono, 1 for legato and 2 for poly, the same numbers the
        // engine's getVoiceMode returns.
        const int panelVoiceMode = findButton (P::mono)->getToggleState() ? 0 : findButton (P::legato)->getToggleState() ? 1 : 2;
        EXPECT_EQ (findButton (P::mono)->getToggleState() + findButton (P::legato)->getToggleState()
                       + findButton (P::poly)->getToggleState(), 1) << "case " << caseNumber;
        EXPECT_EQ (panelVoiceMode, c.voiceMode) << "case " << caseNumber;
        EXPECT_EQ (rig.source->getSynth().getVoiceMode(), c.voiceMode) << "case " << caseNumber;
        EXPECT_NE (findButton (P::lfoMono)->getToggleState(), findButton (P::lfoPoly)->getToggleState()) << "case " << caseNumber;
        EXPECT_EQ (findButton (P::lfoPoly)->getToggleState(), c.lfoPolyOn) << "case " << caseNumber;
    }
}

// Saved knob values lie on the knob's grid and are written as the shortest text that reads
// back to the same value.
TEST_F (PresetRenderTest, SavedValuesAreOnTheirGridAsShortText)
{
    RecordingSynthOwner silent;
    SynthComponent panel (&silent, &midiMap);
    auto patch = makeRichPatch();
    // These values lie just beside grid points: -1.9999988 is written as "-2", 0.30000001 as "0.3"
    // and 0.12345678 as "0.1235".
    patch[P::mainVol] = -1.999998807907104f;
    patch[P::cutoff] = 0.30000001f;
    patch[P::lfoAmt] = 0.12345678f;
    panel.applyValues (patch.data());

    const auto xml = panel.createPresetXml();
    EXPECT_EQ (xml->getStringAttribute ("mainVol"), "-2");
    EXPECT_EQ (xml->getStringAttribute ("cutoff"), "0.3");
    EXPECT_EQ (xml->getStringAttribute ("lfoAmt"), "0.1235");

    // For every slider, the saved text must parse to a value already on its grid and take at most
    // ten characters.
    for (auto* slider : panel.getSliders())
    {
        const auto text = xml->getStringAttribute (slider->getName());
        const auto value = (float) text.getDoubleValue();
        EXPECT_EQ (PresetFile::snapToGrid (slider->parameterIndex, value), value) << slider->getName() << " = " << text;
        EXPECT_LE (text.length(), 10) << slider->getName() << " = " << text;
    }

    juce::XmlElement user (PresetFile::kRootName);
    // writeValuesToXml is a separate path from createPresetXml, so the rounding is checked there
    // too.
    panel.writeValuesToXml (user);
    EXPECT_EQ (user.getStringAttribute ("mainVol"), "-2") << "the user's current-patch file too";
}
