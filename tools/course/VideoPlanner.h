#pragma once

#include "CourseSource.h"
#include "engine/SynthParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_core/juce_core.h>

#include <map>
#include <vector>

class SynthComponent;
class SynthOwner;

/*  Prepares the pictures and music of the course's videos. A video source is a
    list of scenes; each scene is one still frame (the synthesizer panel as the
    lesson shows it, with the controls in question ringed and a caption, or a
    slide in the house style), a sentence of narration, and optionally a clip
    played on the scene's patch, rendered offline by the program's own engine.
    A challenge's demonstration also gets its lesson's hidden patches rendered
    with their clips, the loudness make_media.py levels that video to. The
    frames (PNG) and music (WAV) go into the staging folder with a plan
    (media-plan.json) from which tools/course/make_media.py makes the MP4 files.
*/
class VideoPlanner
{
public:
    VideoPlanner (const juce::File& projectRoot, const juce::File& stagingRoot, SynthOwner& panelOwner,
                  const juce::Array<CourseSource::Clip>& clips);

    /** One hidden patch of a lesson's challenge: its file (a key of PatchBook::patches) and the clip
        the challenge plays it with. */
    struct ChallengePatch
    {
        juce::String file;
        juce::String clip;
    };

    /** What a lesson's patches are, for scenes that name one ("patch": file name). */
    struct PatchBook
    {
        PresetValues reset {};
        std::map<juce::String, PresetValues> patches;
        juce::var controls;   // the lesson's control sheet: an object, or "all"
        /** What the lesson's challenge plays; its demonstration is levelled to their loudness. */
        std::vector<ChallengePatch> challenge;
    };

    /** Adds a video: `video` holds "output", "scenes" and, for videos outside a lesson, "width",
        "height", "maxSeconds", "controls" and "reset". Problems go to `errors`. */
    void addVideo (const juce::var& video, const PatchBook& book, const juce::StringArray& sources,
                   const juce::String& where, juce::StringArray& errors);

    /** Writes media-plan.json into the staging folder. */
    bool writePlan() const;

    /** Base patch of videos outside lessons: the program's reset with the video's changes. */
    PresetValues baseReset {};

private:
    juce::Image drawPanelFrame (SynthComponent& panel, int width, int height, const PresetValues& values,
                                const juce::StringArray& highlighted, const juce::var& marks, const juce::String& caption);
    juce::Image drawSlide (int width, int height, const juce::String& title, const juce::StringArray& lines);
    bool renderClip (const CourseSource::Clip& clip, const PresetValues& values, const juce::File& wavFile);
    const CourseSource::Clip* findClip (const juce::String& name) const;

    juce::File projectRoot, stagingRoot;
    SynthOwner& owner;
    const juce::Array<CourseSource::Clip>& clips;
    juce::Array<juce::var> plan;
};
