#include "engine/EngineTestSupport.h"
#include "support/Loudness.h"
#include "support/TestSupport.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthComponent.h"

#include <gtest/gtest.h>

/*  The shipped demonstration of every challenge of both lesson packs, heard as
    the players play it (at the file's own level; a mono sound track on both
    channels), against the lesson's hidden patches as the synthesizer plays
    them with their clips: the two within 2 LU (EBU R128), the video's peaks
    under -6 dBFS. The JACK tests check that the player adds nothing on the
    way; this one, that every video was made as loud as its lesson.
*/

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kRingSamples = (int) kSampleRate; // what sounds on after a clip's last note
constexpr int kLongestClipSamples = 30 * (int) kSampleRate;
constexpr double kLoudnessToleranceLu = 2.0;
constexpr double kPeakCeilingDbfs = -6.0;

struct Stereo
{
    std::vector<float> left, right;
    std::vector<const float*> channels() const { return { left.data(), right.data() }; }
    int length() const { return (int) left.size(); }
};

/** Each hidden patch of the lesson's Index.xml played once through its clip by a fresh engine,
    as the challenge's play button does, one after the other. */
Stereo renderHiddenPatches (const juce::File& index)
{
    RecordingSynthOwner owner; // the panel only reads the files here
    SynthComponent panel (&owner);
    Stereo sound;
    const auto definition = juce::parseXML (index);
    const auto* presets = definition != nullptr ? definition->getChildByName ("presets") : nullptr;
    const auto* clips = definition != nullptr ? definition->getChildByName ("midiseqs") : nullptr;
    if (presets == nullptr || clips == nullptr)
        return sound;

    for (int i = 0; i < presets->getNumAttributes(); ++i)
    {
        const auto patchFile = index.getSiblingFile ("Presets").getChildFile (presets->getAttributeValue (i));
        const auto clipFile = index.getSiblingFile ("Midi").getChildFile (
            clips->getStringAttribute (presets->getAttributeName (i)) + ".mid");

        PresetValues values {};
        const auto preset = PresetFile::read (patchFile);
        panel.readPresetValues (preset.get(), values.data());
        PresetFile::sanitise (values);

        juce::MidiFile clip;
        juce::FileInputStream stream (clipFile);
        if (preset == nullptr || ! stream.openedOk() || ! clip.readFrom (stream))
        {
            ADD_FAILURE() << "cannot play " << patchFile.getFullPathName() << " with " << clipFile.getFullPathName();
            continue;
        }
        clip.convertTimestampTicksToSeconds();

        SourceRig rig (kSampleRate, values);
        rig.source->loopPlayback = false;
        rig.render (10 * kBlock); // the patch settles before the clip starts
        rig.source->loadMidiSequence (clip);
        rig.source->togglePlayback (false, false);
        rig.clear();

        int ring = kRingSamples;
        while (ring > 0 && (int) rig.left.size() < kLongestClipSamples)
        {
            rig.render (kBlock);
            if (! rig.source->playing.load())
                ring -= kBlock;
        }

        sound.left.insert (sound.left.end(), rig.left.begin(), rig.left.end());
        sound.right.insert (sound.right.end(), rig.right.begin(), rig.right.end());
    }

    return sound;
}

/** The video's sound track decoded by ffmpeg, mono, at kSampleRate. */
std::vector<float> decodeSoundTrack (const juce::File& video)
{
    juce::TemporaryFile decoded (".f32");
    juce::ChildProcess ffmpeg;
    if (! ffmpeg.start (juce::StringArray { "ffmpeg", "-nostdin", "-v", "error", "-y", "-i", video.getFullPathName(), "-vn",
                                            "-ac", "1", "-ar", juce::String ((int) kSampleRate), "-f", "f32le",
                                            decoded.getFile().getFullPathName() })
        || ! ffmpeg.waitForProcessToFinish (60000) || ffmpeg.getExitCode() != 0)
        return {};

    juce::MemoryBlock bytes;
    decoded.getFile().loadFileAsData (bytes);
    std::vector<float> samples (bytes.getSize() / sizeof (float));
    std::memcpy (samples.data(), bytes.getData(), samples.size() * sizeof (float));
    return samples;
}
} // namespace

TEST (CourseDemonstrationLoudness, EveryChallengesDemonstrationSoundsAsLoudAsItsHiddenPatches)
{
    const auto project = getFixturesFolder().getParentDirectory().getParentDirectory();
    int lessons = 0;

    for (const auto& packs : { "resources/Resources/Challenges", "resources/AddOnPacks/Low End/Challenges" })
    {
        for (const auto& index : project.getChildFile (packs).findChildFiles (juce::File::findFiles, true, "Index.xml"))
        {
            const auto lessonFolder = index.getParentDirectory();
            const auto video = juce::File (lessonFolder.getFullPathName().replace ("/Challenges/", "/Demonstrations/"))
                                   .getChildFile ("Demo.mp4");
            if (! index.loadFileAsString().contains ("<challenge") || ! video.existsAsFile())
                continue;

            SCOPED_TRACE (lessonFolder.getFileName());
            ++lessons;
            const auto patches = renderHiddenPatches (index);
            const auto soundTrack = decodeSoundTrack (video);
            ASSERT_FALSE (soundTrack.empty()) << "ffmpeg decodes " << video.getFullPathName();

            // Played as the players play a mono sound track: the same samples on both channels.
            const std::vector<const float*> played { soundTrack.data(), soundTrack.data() };
            const auto videoLufs = Loudness::integratedLufs (played, (int) soundTrack.size(), kSampleRate);
            const auto videoPeak = Loudness::samplePeakDbfs (played, (int) soundTrack.size());
            const auto patchesLufs = Loudness::integratedLufs (patches.channels(), patches.length(), kSampleRate);
            std::printf ("%-24s demonstration %6.1f LUFS (peak %5.1f dBFS), hidden patches %6.1f LUFS\n",
                         lessonFolder.getFileName().toRawUTF8(), videoLufs, videoPeak, patchesLufs);

            EXPECT_NEAR (videoLufs, patchesLufs, kLoudnessToleranceLu);
            EXPECT_LE (videoPeak, kPeakCeilingDbfs);
        }
    }

    EXPECT_EQ (lessons, 9) << "the challenges with a demonstration: seven of the course, two of Low End";
}
