#include "controls/ControllerComponent.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/SynthComponent.h"

namespace
{
class SilentWheels : public WheelTarget
{
public:
    void pitchWheelMoved (int) override {}
    void modWheelMoved (int) override {}
};

class SynthPanelScreenshotTest : public WithProgramLook
{
protected:
};
} // namespace

// Renders the panel with the keyboard strip below it, as the synth host stacks them,
// into build/tests/screenshots/synth-panel.png for a person to look at.
TEST_F (SynthPanelScreenshotTest, PanelAndStripRender)
{
    RecordingSynthOwner owner;
    SilentWheels wheels;
    juce::MidiKeyboardState keyboardState;
    juce::Component host;
    SynthComponent panel (&owner);
    ControllerComponent strip (&wheels, &keyboardState);
    host.addAndMakeVisible (panel);
    host.addAndMakeVisible (strip);
    host.setSize (645, 454);
    panel.setBounds (0, 0, 645, 376);
    strip.setBounds (0, 375, 645, 79);

    PresetValues patch = makeDefaultPresetValues();
    patch[SynthParameter::osc1On] = 1;
    patch[SynthParameter::osc2On] = 1;
    patch[SynthParameter::poly] = 1;
    patch[SynthParameter::voiceCount] = 4;
    patch[SynthParameter::cutoff] = 0.58f;
    patch[SynthParameter::oscMix] = 0.3f;
    patch[SynthParameter::osc2Semi] = 7;
    patch[SynthParameter::osc2PW] = 0.25f;
    patch[SynthParameter::osc2Wave] = 2;
    patch[SynthParameter::reverbMix] = 0.2f;
    patch[SynthParameter::lfoMono] = 1;
    panel.applyValues (patch.data());
    keyboardState.noteOn (1, 60, 1.0f);
    keyboardState.noteOn (1, 64, 0.8f);
    pumpMessagesFor (100);

    ASSERT_TRUE (saveScreenshot (host, "synth-panel").existsAsFile());
    const auto image = host.createComponentSnapshot (host.getLocalBounds());

    // The same panel during a challenge: marked knobs, a locked knob and a hidden section.
    panel.markControl (SynthParameter::cutoff, true);
    panel.markControl (SynthParameter::res, false);
    panel.markControl (SynthParameter::osc2Wave, false);
    panel.markControl (SynthParameter::ring, false);
    panel.markControl (SynthParameter::poly, true);
    panel.lockControl (SynthParameter::fEnvAmt);
    ASSERT_TRUE (saveScreenshot (host, "synth-panel-marked").existsAsFile());

    // The panel's own art is there: the background is not blank.
    EXPECT_NE (image.getPixelAt (5, 5), image.getPixelAt (300, 230));
    EXPECT_TRUE (panel.background.isValid());
}
