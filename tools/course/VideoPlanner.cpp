/*
 * Builds the material for the course's videos in a staging folder and a plan that lists it. Each
 * addVideo call checks the output path and scenes, then handles each scene in turn. A scene is
 * drawn either as a slide or as a lesson panel with ringed controls, grading marks and a caption
 * band, and saved as a PNG. Any clip the scene names is rendered to WAV by an offline engine. The
 * call then renders the challenge's hidden patches for loudness matching and appends one entry to
 * the in-memory plan, which writePlan saves after the last video.
 */
#include "VideoPlanner.h"

#include "LessonSheet.h"
#include "../artwork/ArtworkStyle.h"
#include "engine/SynthAudioSource.h"
#include "engine/SynthSourceHost.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthPanelLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
// Render rate for every clip, and also the rate written into each WAV header.
constexpr double kSampleRate = 48000.0;
// One size for prepareToPlay, every render block, the settle and tail counts and the growth of the
// music buffer.
constexpr int kBlock = 512;
// Height in pixels of the caption strip at the bottom of panel frames; the panel is scaled into
// what is left above it.
constexpr int kCaptionBand = 79;
constexpr int kSettleBlocks = 10;
// A fixed seed, so that any randomness in the synth repeats on every run.
constexpr std::uint32_t kRandomSeed = 20240611u;

juce::Font textFont (float height, bool bold = false)
{
    return juce::Font ("DejaVu Sans", height, bold ? juce::Font::bold : juce::Font::plain);
}

void fillBackground (juce::Graphics& g, juce::Rectangle<int> area)
{
    using namespace ArtworkStyle;
    g.setGradientFill (vertical (Palette::shellMid, Palette::shellDark, area.toFloat()));
    g.fillRect (area);
}

void drawCaptionBand (juce::Graphics& g, juce::Rectangle<int> band, const juce::String& caption)
{
    using namespace ArtworkStyle;
    g.setColour (Palette::shellDark);
    g.fillRect (band);
    g.setColour (Palette::shellAccent);
    g.fillRect (band.getX(), band.getY(), band.getWidth(), 2);
    g.setColour (Palette::shellText);
    // Text height is 30% of the band, capped at 22: for the 79-pixel band, 79 × 0.3 = 23.7, so 22
    // is used.
    g.setFont (textFont (juce::jmin (22.0f, (float) band.getHeight() * 0.3f)));
    // The caption is inset 16 px at the sides and 6 px top and bottom, and wraps to at most two
    // lines, squeezed to no less than 90% width before it is cut.
    g.drawFittedText (caption, band.reduced (16, 6), juce::Justification::centred, 2, 0.9f);
}

// Converts the strings to a var array so the JSON plan writes a plain list of strings.
juce::var stringList (const juce::StringArray& strings)
{
    juce::Array<juce::var> list;

    for (const auto& s : strings)
        list.add (s);

    return list;
}

/** The offline engine belongs to no screen. */
struct SilentSourceHost : public SynthSourceHost
{
    PlayButtonHost* getPlayButtonHost() override { return nullptr; }
};
} // namespace

VideoPlanner::VideoPlanner (const juce::File& root, const juce::File& staging, SynthOwner& panelOwner,
                            const juce::Array<CourseSource::Clip>& clipLibrary)
    : projectRoot (root), stagingRoot (staging), owner (panelOwner), clips (clipLibrary)
{
}

juce::Image VideoPlanner::drawPanelFrame (SynthComponent& panel, int width, int height, const PresetValues& values,
                                          const juce::StringArray& highlighted, const juce::var& marks,
                                          const juce::String& caption)
{
    // Hidden controls show the target patch, as in a challenge.
    panel.setTargetValues (values.data());
    panel.applyValues (values.data());

    // Grading marks as the challenge shows them after a check: true right (green), false wrong (red).
    if (auto* marked = marks.getDynamicObject())
        for (const auto& mark : marked->getProperties())
            panel.markControl (getParameterIndex (mark.name.toString()), (bool) mark.value);

    // The snapshot is taken at 1:1, so its pixels are treated as layout coordinates by the
    // transform below.
    const auto snapshot = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);

    juce::Image frame (juce::Image::RGB, width, height, true);
    juce::Graphics g (frame);
    fillBackground (g, frame.getBounds());

    // The panel is fitted by the smaller of the two ratios and centred, so it keeps its shape. For
    // example, a 1288×750 layout in the default 644×375 area gives 0.5 from both ratios.
    const auto panelArea = frame.getBounds().withTrimmedBottom (kCaptionBand).toFloat();
    const auto scale = juce::jmin (panelArea.getWidth() / (float) SynthPanelLayout::panelWidth,
                                   panelArea.getHeight() / (float) SynthPanelLayout::panelHeight);
    const auto placed = juce::Rectangle<float> ((float) SynthPanelLayout::panelWidth * scale,
                                                (float) SynthPanelLayout::panelHeight * scale)
                            .withCentre (panelArea.getCentre());
    // The transform scales first and then moves to the placed corner; it is used for both the
    // snapshot and the rings, so the rings land on the controls.
    const auto toFrame = juce::AffineTransform::scale (scale).translated (placed.getX(), placed.getY());

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (snapshot, toFrame);

    for (const auto& id : highlighted)
    {
        // Ids with no layout control, or that are not parameter ids, are skipped here; addVideo
        // has already reported the ones that are not ids.
        const auto* control = SynthPanelLayout::findControl (getParameterIndex (id));

        if (control == nullptr || ! isParameterId (id))
            continue;

        auto ring = control->bounds.toFloat();

        // The ring takes in the control's caption too when it has one.
        if (! control->captionBounds.isEmpty())
            ring = ring.getUnion (control->captionBounds.toFloat());

        // The ring is expanded after the transform, so its 4-pixel gap is the same at any scale.
        ring = ring.transformedBy (toFrame).expanded (4.0f);
        g.setColour (ArtworkStyle::Palette::accent);
        g.drawRoundedRectangle (ring, 6.0f, 3.0f);
    }

    // This band is the same 79 pixels trimmed from the panel area above, so the two never overlap.
    drawCaptionBand (g, frame.getBounds().removeFromBottom (kCaptionBand), caption);
    return frame;
}

juce::Image VideoPlanner::drawSlide (int width, int height, const juce::String& title, const juce::StringArray& lines)
{
    using namespace ArtworkStyle;
    juce::Image frame (juce::Image::RGB, width, height, true);
    juce::Graphics g (frame);
    fillBackground (g, frame.getBounds());

    auto area = frame.getBounds().reduced (width / 14, height / 12);
    // Every size scales with the height against 570. At the default 454 × 644, the margins are 46
    // and 37 px and unit ≈ 0.797. That leaves 380 − 50 − 3 − 22 = 305 px for rows of 60, which is
    // room for five full lines.
    const auto unit = (float) height / 570.0f;

    g.setColour (Palette::shellAccentBright);
    g.setFont (textFont (40.0f * unit, true));
    g.drawFittedText (title, area.removeFromTop ((int) (64 * unit)), juce::Justification::centredLeft, 1);

    g.setColour (Palette::shellAccent);
    // A short accent rule, one fifth of the frame width, under the title.
    g.fillRect (area.removeFromTop ((int) (4 * unit)).withWidth (width / 5));
    area.removeFromTop ((int) (28 * unit));

    g.setColour (Palette::shellText);
    g.setFont (textFont (26.0f * unit));

    for (const auto& line : lines)
    {
        auto row = area.removeFromTop ((int) (76 * unit));
        g.setColour (Palette::accent);
        g.fillEllipse (row.getX() + 2.0f, row.getY() + 12.0f * unit, 10.0f * unit, 10.0f * unit);
        g.setColour (Palette::shellText);
        // Each line is indented past its bullet and may wrap to two lines inside its row.
        g.drawFittedText (line, row.withTrimmedLeft ((int) (28 * unit)), juce::Justification::topLeft, 2, 0.9f);
    }

    return frame;
}

bool VideoPlanner::renderClip (const CourseSource::Clip& clip, const PresetValues& values, const juce::File& wavFile)
{
    // A fresh engine with fixed random seeds for every clip: the render depends on the clip
    // and its patch alone, never on the clips rendered before it, so a run makes the same
    // bytes again and a change to one lesson leaves the other lessons' music as it was.
    SilentSourceHost host;
    juce::MidiKeyboardState keyboardState;
    SynthAudioSource engine (&host, &keyboardState, kSampleRate);
    // The engine is prepared at the same block size that every render below uses.
    engine.prepareToPlay (kBlock, kSampleRate);
    engine.synthEnabled = true;
    engine.loopPlayback = false;
    engine.applyPresetValues (values);
    engine.getSynth().setRandomSeed (kRandomSeed);

    juce::AudioBuffer<float> block (2, kBlock);
    const auto renderBlock = [&]
    {
        block.clear();
        juce::AudioSourceChannelInfo info (&block, 0, kBlock);
        engine.getNextAudioBlock (info);
    };

    // The patch's values are served at the first block; a short silent stretch lets them settle.
    for (int i = 0; i < kSettleBlocks; ++i)
        renderBlock();

    juce::MidiFile file;
    {
        // If the clip's MIDI bytes do not parse, no WAV is written and the caller reports the clip
        // as not rendered.
        const auto bytes = CourseSource::makeMidiFile (clip);
        juce::MemoryInputStream stream (bytes, false);

        if (! file.readFrom (stream))
            return false;
    }
    file.convertTimestampTicksToSeconds();
    engine.loadMidiSequence (file);
    engine.togglePlayback (false, false);

    juce::AudioBuffer<float> music (1, 0);
    int length = 0;
    // 96000 / 512 gives 187 tail blocks, about 1.99 s. They are counted down only on blocks where
    // playback has stopped.
    int tailBlocks = (int) (2.0 * kSampleRate) / kBlock;   // lets releases and effects ring out

    // A cap of 1,440,000 samples (30 s). Length grows in 512-sample steps, so the loop ends at
    // 1,440,256 when the tail does not end it first.
    while (tailBlocks > 0 && length < (int) (30.0 * kSampleRate))
    {
        renderBlock();

        if (! engine.playing.load())
            --tailBlocks;

        // Grows the mono buffer by one block and keeps the samples already written.
        music.setSize (1, length + kBlock, true, false, true);

        // The left and right channels are averaged into mono, which halves their sum.
        for (int i = 0; i < kBlock; ++i)
            music.setSample (0, length + i, 0.5f * (block.getSample (0, i) + block.getSample (1, i)));

        length += kBlock;
    }

    engine.serviceAudioThreadEvents();

    // The file is deleted first because JUCE output streams write at the end of an existing file.
    wavFile.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (wavFile.createOutputStream());

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), kSampleRate, 1, 32, {}, 0));

    if (writer == nullptr)
        return false;

    // On success the writer owns the stream, so the unique_ptr lets go of it here. If the writer
    // could not be made, the stream is still deleted by the unique_ptr.
    stream.release();
    return writer->writeFromAudioSampleBuffer (music, 0, length);
}

void VideoPlanner::addVideo (const juce::var& video, const PatchBook& book, const juce::StringArray& sources,
                             const juce::String& where, juce::StringArray& errors)
{
    const auto output = video.getProperty ("output", {}).toString();
    // Sizes and maxSeconds fall back to 644 × 454 and 90 when the source leaves them out.
    const int width = video.getProperty ("width", 644);
    const int height = video.getProperty ("height", 454);
    const auto* scenes = video.getProperty ("scenes", {}).getArray();

    // The output must be a non-empty .mp4 path with no ".." in it. A rejected video creates no
    // folder and adds no plan entry.
    if (output.isEmpty() || output.contains ("..") || ! output.endsWith (".mp4"))
    {
        errors.add (where + ": a video needs an \"output\" .mp4 path inside the project");
        return;
    }

    if (scenes == nullptr || scenes->isEmpty())
    {
        errors.add (where + ": video " + output + " has no scenes");
        return;
    }

    // Folders are named by the plan's size before this entry: the first accepted video uses
    // media/0, the next media/1.
    const auto folder = stagingRoot.getChildFile ("media").getChildFile (juce::String (plan.size()));
    folder.createDirectory();

    juce::Array<juce::var> plannedScenes;

    for (int i = 0; i < scenes->size(); ++i)
    {
        const auto& scene = (*scenes)[i];
        // Names are padded to two digits (scene-00, scene-01) so they sort in order; the scene
        // numbers in messages start at 1.
        const auto name = "scene-" + juce::String (i).paddedLeft ('0', 2);
        const auto sceneWhere = where + " " + output + " scene " + juce::String (i + 1);

        // A scene starts from the lesson's reset. A named patch replaces it, and an unknown name
        // is reported while the scene goes on with the reset.
        auto values = book.reset;
        const auto patchName = scene.getProperty ("patch", {}).toString();

        if (patchName.isNotEmpty())
        {
            if (book.patches.count (patchName) == 0)
                errors.add (sceneWhere + ": no patch \"" + patchName + "\" in the lesson");
            else
                values = book.patches.at (patchName);
        }

        // The scene's changes are applied on top of that patch, with their problems going to the
        // same error list.
        values = CourseSource::applyChanges (values, scene.getProperty ("changes", {}), sceneWhere, errors);

        juce::Image frame;

        // A slide still gets its patch and changes worked out, because its clip is played on them.
        if (auto* slide = scene.getProperty ("slide", {}).getDynamicObject())
        {
            juce::StringArray lines;

            if (const auto* list = slide->getProperty ("lines").getArray())
                for (const auto& line : *list)
                    lines.add (line.toString());

            frame = drawSlide (width, height, slide->getProperty ("title").toString(), lines);
        }
        else
        {
            juce::StringArray highlighted;

            if (const auto* list = scene.getProperty ("highlight", {}).getArray())
                for (const auto& id : *list)
                {
                    if (! isParameterId (id.toString()))
                        errors.add (sceneWhere + ": \"" + id.toString() + "\" is no parameter id");

                    // Ids that are not parameter ids are reported but still kept; drawPanelFrame
                    // skips them.
                    highlighted.add (id.toString());
                }

            if (auto* marked = scene.getProperty ("marks", {}).getDynamicObject())
                for (const auto& mark : marked->getProperties())
                    if (! isParameterId (mark.name.toString()))
                        errors.add (sceneWhere + ": \"" + mark.name.toString() + "\" is no parameter id");

            // A fresh panel for every picture: a lesson's reduced panel leaves nothing behind. The
            // standalone panel ("all") is the panel as built; a lesson's is reduced by its sheet.
            LessonSheet sheet (owner, scene.getProperty ("controls", video.getProperty ("controls", book.controls)));

            for (const auto& problem : sheet.findValuesNotOffered (values))
                errors.add (sceneWhere + ": " + problem + " is not offered by the scene's panel");

            frame = drawPanelFrame (sheet.getPanel(), width, height, values, highlighted,
                                    scene.getProperty ("marks", {}), scene.getProperty ("caption", {}).toString());
        }

        const auto imageFile = folder.getChildFile (name + ".png");
        {
            // Deleted first because the stream writes after any bytes already in the file.
            imageFile.deleteFile();
            juce::FileOutputStream stream (imageFile);
            juce::PNGImageFormat png;

            // A failed write is reported, but the scene is still planned with this image path.
            if (! stream.openedOk() || ! png.writeImageToStream (frame, stream))
                errors.add (sceneWhere + ": could not write " + imageFile.getFullPathName());
        }

        juce::String musicPath;
        const auto clipName = scene.getProperty ("clip", {}).toString();

        // A clip is optional. Any failure leaves musicPath empty, so the plan's "music" is then an
        // empty string.
        if (clipName.isNotEmpty())
        {
            const auto* clip = findClip (clipName);
            const auto musicFile = folder.getChildFile (name + "-music.wav");

            if (clip == nullptr)
                errors.add (sceneWhere + ": \"" + clipName + "\" is no clip");
            else if (! renderClip (*clip, values, musicFile))
                errors.add (sceneWhere + ": could not render the clip");
            else
                musicPath = musicFile.getFullPathName();
        }

        // One planned scene: the frame's path, the narration, and the music path or "".
        auto* planned = new juce::DynamicObject();
        planned->setProperty ("image", imageFile.getFullPathName());
        planned->setProperty ("say", scene.getProperty ("say", {}).toString());
        planned->setProperty ("music", musicPath);
        plannedScenes.add (juce::var (planned));
    }

    // The challenge's hidden patches as the lesson plays them: the video is made as loud, so a
    // student who goes from the demonstration to the challenge hears both at one level.
    juce::StringArray challengeMusic;

    for (const auto& hidden : book.challenge)
    {
        const auto* clip = findClip (hidden.clip);
        // Files are numbered by the renders that have succeeded so far, so the listed files run
        // without gaps.
        const auto musicFile = folder.getChildFile ("challenge-" + juce::String (challengeMusic.size()).paddedLeft ('0', 2)
                                                    + ".wav");

        // A hidden patch needs both its clip and its file among the lesson's patches.
        if (clip == nullptr || book.patches.count (hidden.file) == 0)
            errors.add (where + " " + output + ": the challenge's " + hidden.file + " cannot be rendered");
        else if (! renderClip (*clip, book.patches.at (hidden.file), musicFile))
            errors.add (where + " " + output + ": could not render the challenge's " + hidden.file);
        else
            challengeMusic.add (musicFile.getFullPathName());
    }

    // The entry is added even when scenes reported problems; "levelTo" lists the challenge WAVs
    // the video is levelled to.
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("output", output);
    entry->setProperty ("width", width);
    entry->setProperty ("height", height);
    entry->setProperty ("maxSeconds", video.getProperty ("maxSeconds", 90));
    entry->setProperty ("sources", stringList (sources));
    entry->setProperty ("scenes", plannedScenes);
    entry->setProperty ("levelTo", stringList (challengeMusic));
    plan.add (juce::var (entry));
}

// Returns the first clip whose name matches exactly. The pointer points into the referenced clip
// array, which must outlive the planner.
const CourseSource::Clip* VideoPlanner::findClip (const juce::String& name) const
{
    for (const auto& candidate : clips)
        if (candidate.name == name)
            return &candidate;

    return nullptr;
}

bool VideoPlanner::writePlan() const
{
    // Replaces media-plan.json with every entry added so far and returns false if the file cannot
    // be written.
    return stagingRoot.getChildFile ("media-plan.json").replaceWithText (juce::JSON::toString (juce::var (plan)));
}
