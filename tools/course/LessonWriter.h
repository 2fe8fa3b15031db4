#pragma once

#include "CourseSource.h"
#include "VideoPlanner.h"
#include "engine/SynthParameters.h"

#include <juce_core/juce_core.h>

#include <map>

class SynthComponent;
class SynthOwner;

/*  Turns one lesson source into the lesson's files, written into a staging tree
    (paths relative to the project) by the program's own writers: presets by the
    panel's preset element and PresetFile, the lesson definition by
    juce::XmlElement, clips by juce::MidiFile. Every file written is recorded with
    the sources it came from, for the manifest.
*/
class LessonWriter
{
public:
    struct Output
    {
        juce::String relativePath;     // from the project root, "/" separated
        juce::StringArray sources;     // project-relative source files it was made from
    };

    /** `panelOwner` serves the panels built to check each lesson's patches against its controls. */
    LessonWriter (const juce::File& projectRoot, const juce::File& stagingRoot, SynthComponent& presetWriter,
                  SynthOwner& panelOwner);

    /** Writes the lesson of one source file; false (with errors) when the source is bad. */
    bool writeLesson (const juce::File& sourceFile);

    /** Writes a video source outside the lessons (help and launch videos) into the plan. */
    bool planVideo (const juce::File& sourceFile);

    /** Where lesson demonstrations are planned; none: they are left out. */
    void setVideoPlanner (VideoPlanner* plannerToUse) noexcept { planner = plannerToUse; }

    /** The clips every lesson chooses from (filled by the first lesson or video written). */
    const juce::Array<CourseSource::Clip>& getClipLibrary() const noexcept { return clipLibrary; }

    const juce::Array<Output>& getOutputs() const noexcept { return outputs; }
    const juce::StringArray& getErrors() const noexcept { return errors; }

    /** The program's reset patch, which every lesson's reset starts from. */
    static constexpr const char* kBaseResetPath = "resources/Resources/Challenges/Reset";
    /** The clips every lesson chooses from, by name. */
    static constexpr const char* kClipLibraryPath = "content/clips.json";

private:
    bool writeChallenge (const juce::var& lesson, const juce::String& folder, const juce::StringArray& sources);
    void planDemonstration (const juce::var& lesson, const PresetValues& reset,
                            const std::map<juce::String, PresetValues>& patches,
                            const std::vector<VideoPlanner::ChallengePatch>& played, const juce::StringArray& sources);
    bool writeQuiz (const juce::var& lesson, const juce::String& folder, const juce::StringArray& sources);

    bool writePreset (const PresetValues& values, const juce::String& relativePath, const juce::StringArray& sources);
    bool writeXml (const juce::XmlElement& element, const juce::String& relativePath, const juce::StringArray& sources);
    bool writeBytes (const juce::MemoryBlock& bytes, const juce::String& relativePath, const juce::StringArray& sources);
    /** Writes a clip of the library as <folder>/Midi/<fileName>; false when the library has no such clip. */
    bool writeClip (const juce::String& clipName, const juce::String& folder, const juce::String& fileName,
                    const juce::StringArray& sources);
    bool loadShared();

    juce::File staged (const juce::String& relativePath) const;
    void record (const juce::String& relativePath, const juce::StringArray& sources);

    juce::File projectRoot;
    juce::File stagingRoot;
    SynthComponent& writer;
    SynthOwner& owner;
    VideoPlanner* planner = nullptr;
    PresetValues baseReset {};
    bool sharedLoaded = false;
    juce::Array<CourseSource::Clip> clipLibrary;
    juce::String where;

    juce::Array<Output> outputs;
    juce::StringArray errors;
};
