/*
 * Checks the shipped factory preset library against its data and its sound. The first test writes
 * every preset parsed from the data file through a SynthComponent into the temporary home. Each
 * result must equal the shipped .syn file, and there must be as many shipped files as presets. The
 * same test checks that parse errors are reported and that a "Defaults" line supplies values. The
 * second test loads each shipped file through PresetHandler into a rendering rig, renders a held
 * chord, and checks that slider values sit on their grid, the output is finite and its peak lies
 * in a set window. The start preset gets a narrower window and must be polyphonic.
 */
#include "engine/EngineTestSupport.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include "synthpanel/FactoryPresets.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetBox.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/PresetHandler.h"
#include "synthpanel/SynthComponent.h"

#include <cmath>

namespace
{
// The folder comes from a compile-time definition, so the test reads the library in the source
// tree, not a copy.
juce::File getShippedLibrary() { return juce::File (VORNIX_FACTORY_PRESET_FOLDER); }

// The floor of 1e-9 turns silence into -180 dB instead of minus infinity; a peak of 0.5 gives
// about -6.0 dB.
double toDecibels (float peak) { return 20.0 * std::log10 (std::max (peak, 1.0e-9f)); }

class FactoryPresetsTest : public WithProgramLook
{
protected:
    ScopedTemporaryHome home;
    InMemoryMidiMap midiMap;
};
} // namespace

// The shipped files are exactly what the program's preset writer makes of the data.
TEST_F (FactoryPresetsTest, ShippedFilesAreWrittenFromTheData)
{
    juce::StringArray errors;
    const auto presets = FactoryPresets::parse (juce::File (VORNIX_FACTORY_PRESET_DATA).loadFileAsString(), errors);
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString ("\n");
    EXPECT_GE (presets.size(), 40u);

    RecordingSynthOwner owner;
    SynthComponent writer (&owner, &midiMap);
    // Written into the temporary home, so the shipped folder itself is only read.
    const auto written = home.getFolder().getChildFile ("written");

    for (const auto& preset : presets)
    {
        ASSERT_TRUE (FactoryPresets::write (preset, written, writer));
        const auto shipped = getShippedLibrary().getChildFile (preset.relativePath + ".syn");
        // A byte-for-byte text comparison, so any difference in formatting or value order also
        // fails.
        EXPECT_EQ (shipped.loadFileAsString(), written.getChildFile (preset.relativePath + ".syn").loadFileAsString())
            << preset.relativePath << ": run VornixPresetWriter after changing the data";
    }

    // Together with the per-preset checks above, equal counts mean no shipped file lacks a line in
    // the data.
    EXPECT_EQ (getShippedLibrary().findChildFiles (juce::File::findFiles, true, "*.syn").size(), (int) presets.size())
        << "no shipped preset without its data";

    juce::StringArray bad;
    // One line has an unknown parameter id and the other no "|", so each of the two problems must
    // give one error.
    FactoryPresets::parse ("Bass/X | cutof=1\nno bar here\n", bad);
    EXPECT_EQ (bad.size(), 2) << "misspelt ids and broken lines are reported";

    juce::StringArray none;
    // Values on the Defaults line go into every later preset unless the preset sets its own. A/One
    // keeps its cutoff of 0.2 and takes pbRange 3; A/Two gets cutoff 0.5.
    const auto withDefaults = FactoryPresets::parse ("Defaults | pbRange=3 cutoff=0.5\nA/One | cutoff=0.2\nA/Two |\n", none);
    ASSERT_EQ (withDefaults.size(), 2u) << "a defaults line is no preset";
    EXPECT_EQ (withDefaults[0].values[SynthParameter::pbRange], 3.0f);
    EXPECT_FLOAT_EQ (withDefaults[0].values[SynthParameter::cutoff], 0.2f);
    EXPECT_FLOAT_EQ (withDefaults[1].values[SynthParameter::cutoff], 0.5f);
}

// Every factory preset loads through the preset handler into the real engine, sits on its
// controls' grid, and a chord sounds at a usable level; the start preset is polyphonic and healthy.
TEST_F (FactoryPresetsTest, EveryPresetLoadsOnItsGridAndAChordSoundsWell)
{
    const auto files = getShippedLibrary().findChildFiles (juce::File::findFiles, true, "*.syn");
    ASSERT_FALSE (files.isEmpty());

    for (const auto& file : files)
    {
        const auto name = file.getRelativePathFrom (getShippedLibrary());
        const auto xml = PresetFile::read (file);
        ASSERT_NE (xml, nullptr) << name;

        for (int i = 0; i < kParameterCount; ++i)
        {
            // Only slider parameters that the file actually sets are checked; other kinds have no
            // grid to sit on.
            if (getParameterControlKind (i) != "slider" || ! xml->hasAttribute (kParameterIds[(size_t) i]))
                continue;

            const auto value = (float) xml->getDoubleAttribute (kParameterIds[(size_t) i]);
            // A value on the grid snaps to itself; for example, a slider value between two steps
            // would come back changed and fail.
            EXPECT_EQ (PresetFile::snapToGrid (i, value), value) << name << " " << kParameterIds[(size_t) i];
        }

        // A new rig, panel and handler for each preset, so no voice or setting carries over from
        // the last file.
        SourceRig rig;
        SynthComponent panel (rig.source.get(), &midiMap);
        PresetHandler handler (&panel, rig.source.get());
        ASSERT_TRUE (handler.loadPresetFile (file)) << name;
        // A block is rendered right after loading and then cleared, so what happens at load time
        // stays out of the measured samples.
        rig.render (2048);
        rig.clear();

        // A three-note chord on channel 1 at velocity 0.8 is held for 48000 samples, then released
        // and rendered 12000 more to take in the release.
        for (int note : { 48, 52, 55 })
            rig.keyboardState.noteOn (1, note, 0.8f);
        rig.render (48000);
        for (int note : { 48, 52, 55 })
            rig.keyboardState.noteOff (1, note, 0.0f);
        rig.render (12000);

        bool finite = true;
        for (auto sample : rig.left)
            finite = finite && std::isfinite (sample);
        EXPECT_TRUE (finite) << name;

        // The louder of the two channels counts. The window (-30, -1) dBFS fails near-silent
        // presets and those within 1 dB of full scale; a peak of 0.5 (-6.0 dB) passes.
        const auto peak = toDecibels (std::max (getPeak (rig.left.data(), (int) rig.left.size()),
                                                getPeak (rig.right.data(), (int) rig.right.size())));
        std::printf ("%-32s peak %6.1f dBFS\n", name.toRawUTF8(), peak);
        EXPECT_GT (peak, -30.0) << name;
        EXPECT_LT (peak, -1.0) << name;

        // The preset named as the panel's default must sit in -12 to -3 dB and run in voice mode
        // 2.
        if (file.getFileNameWithoutExtension() == PresetBox::kDefaultPresetName)
        {
            EXPECT_GT (peak, -12.0) << "start preset";
            EXPECT_LT (peak, -3.0) << "start preset";
            EXPECT_EQ (rig.source->getSynth().getVoiceMode(), 2) << "the start preset plays chords";
        }
    }
}
