/*
 * Turns one lesson or video source into staged files and plans. Each call first loads, once per
 * writer, the program's reset patch and the clip library, then parses the JSON and dispatches by
 * "type": challenges write reset variants, hidden patches, clips and an Index.xml; quizzes write
 * Index.xml plus presets and a clip for each audio question; tasks only hand a demonstration to
 * the planner. Every file goes through writePreset, writeXml or writeBytes, which write under the
 * staging root and record the path with its sources. Errors pile up in one list across all calls,
 * and a call succeeds when it added none.
 */
#include "LessonWriter.h"

#include "CourseSource.h"
#include "LessonSheet.h"
#include "VideoPlanner.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthPanelLayout.h"

#include <map>

namespace
{
/** What a control sheet holds besides parameter ids: the keyboard strip's settings and the
    feature flags that offer menu items. */
const juce::StringArray kSheetFeatures { "modWheel", "pitchWheel", "velColor", "aAmp2", "mwCutoff", "mwRes",
                                         "mwLFOAmt", "mwLFORate", "osc1Tri", "osc1Sine", "osc2Tri", "osc2Sine",
                                         "highPass", "bandPass", "lfoTriOnly", "lfoPitchOsc2", "mEnvDestOsc2",
                                         "mEnvDestFM", "velDestVol", "velDestCutoff", "velDestEnv" };

// Backslashes become "/" so that recorded paths are the same on every platform.
juce::String relativeTo (const juce::File& file, const juce::File& root)
{
    return file.getRelativePathFrom (root).replaceCharacter ('\\', '/');
}

// Anything that is not an array gives an empty list; each item is converted with toString.
juce::StringArray stringsOf (const juce::var& list)
{
    juce::StringArray strings;

    if (const auto* array = list.getArray())
        for (const auto& item : *array)
            strings.add (item.toString());

    return strings;
}

/** Whether two patches set every control the sheet grades alike: a student could not tell them apart. */
bool haveSameGradedValues (const LessonSheet& sheet, const PresetValues& a, const PresetValues& b)
{
    // Only entries of 1 are compared, and the floats must be exactly equal, so patches that differ
    // only in shown-but-ungraded or hidden controls count as the same.
    for (int p = 0; p < kParameterCount; ++p)
        if (sheet.getEntry (p) == 1 && a[(size_t) p] != b[(size_t) p])
            return false;

    return true;
}

/** A list element whose attributes p0, p1... hold the names in order (only the values count). */
std::unique_ptr<juce::XmlElement> makeList (const juce::String& tag, const juce::StringArray& names)
{
    // For example, the names {"A.xml", "B.xml"} give <tag p0="A.xml" p1="B.xml"/>.
    auto element = std::make_unique<juce::XmlElement> (tag);

    for (int i = 0; i < names.size(); ++i)
        element->setAttribute ("p" + juce::String (i), names[i]);

    return element;
}
} // namespace

// The preset writer and the panel owner are held by reference, so both must outlive this writer.
LessonWriter::LessonWriter (const juce::File& root, const juce::File& staging, SynthComponent& presetWriter,
                            SynthOwner& panelOwner)
    : projectRoot (root), stagingRoot (staging), writer (presetWriter), owner (panelOwner)
{
}

// Paths stay project-relative; the staging root replaces the project root.
juce::File LessonWriter::staged (const juce::String& relativePath) const
{
    return stagingRoot.getChildFile (relativePath);
}

// Every recorded output is kept in the order written, for the manifest.
void LessonWriter::record (const juce::String& relativePath, const juce::StringArray& sources)
{
    outputs.add ({ relativePath, sources });
}

bool LessonWriter::writeLesson (const juce::File& sourceFile)
{
    where = relativeTo (sourceFile, projectRoot);

    // The shared reset and clip library must be loaded before the lesson is parsed, because every
    // patch builds on the reset and clip names are looked up in the library.
    if (! loadShared())
        return false;

    juce::var lesson;
    const auto parsed = juce::JSON::parse (sourceFile.loadFileAsString(), lesson);

    if (parsed.failed() || lesson.getDynamicObject() == nullptr)
    {
        errors.add (where + ": " + (parsed.failed() ? parsed.getErrorMessage() : "not a JSON object"));
        return false;
    }

    const auto folder = lesson.getProperty ("folder", {}).toString();
    const auto type = lesson.getProperty ("type", {}).toString();
    // Each file of this lesson lists its own source plus the two shared files, since any of them
    // can change its contents.
    const juce::StringArray sources { where, kBaseResetPath, kClipLibraryPath };

    // Rejecting empty, "..", and absolute folders keeps every staged path inside the staging root.
    if (folder.isEmpty() || folder.contains ("..") || juce::File::isAbsolutePath (folder))
    {
        errors.add (where + ": \"folder\" must be a folder inside the project");
        return false;
    }

    // Success is judged by this lesson's own errors, because the list also holds errors from
    // earlier lessons.
    const auto errorsBefore = errors.size();

    // A task writes no files here; its reset is still applied so that bad changes are reported,
    // and its demonstration gets no patches and no challenge.
    if (type == "challenge")
        writeChallenge (lesson, folder, sources);
    else if (type == "quiz")
        writeQuiz (lesson, folder, sources);
    else if (type == "task")
        planDemonstration (lesson,
                           CourseSource::applyChanges (baseReset, lesson.getProperty ("reset", {}), where + " reset", errors),
                           {}, {}, sources);
    else
        errors.add (where + ": unknown lesson type \"" + type + "\"");

    return errors.size() == errorsBefore;
}

bool LessonWriter::writePreset (const PresetValues& values, const juce::String& relativePath,
                                const juce::StringArray& sources)
{
    // What the program reads back is the value on the knob's grid; that is what is written,
    // so reading the file changes nothing. The grid may only move a value by rounding.
    auto safe = values;
    // Sanitising a copy leaves the caller's values alone so that each one can be compared with its
    // grid value.
    PresetFile::sanitise (safe);

    // The tolerance scales with size: a value of 200 may move by 0.002, and one of 0.5 by only
    // 1e-5. The preset is still written after this error.
    for (int i = 0; i < kParameterCount; ++i)
        if (std::abs (safe[(size_t) i] - values[(size_t) i]) > 1.0e-5f * juce::jmax (1.0f, std::abs (values[(size_t) i])))
            errors.add (where + ": " + relativePath + ": " + kParameterIds[(size_t) i] + " would change on reading");

    // The preset XML comes from the shared writer panel, which holds these values until the next
    // preset is written.
    writer.applyValues (safe.data());
    const auto element = writer.createPresetXml();

    if (element == nullptr || ! PresetFile::write (*element, staged (relativePath)))
    {
        errors.add (where + ": could not write " + relativePath);
        return false;
    }

    record (relativePath, sources);
    return true;
}

bool LessonWriter::writeXml (const juce::XmlElement& element, const juce::String& relativePath,
                             const juce::StringArray& sources)
{
    const auto file = staged (relativePath);

    // createDirectory also creates missing parent folders, so a lesson folder need not exist
    // beforehand.
    if (! file.getParentDirectory().createDirectory() || ! element.writeTo (file))
    {
        errors.add (where + ": could not write " + relativePath);
        return false;
    }

    record (relativePath, sources);
    return true;
}

bool LessonWriter::writeBytes (const juce::MemoryBlock& bytes, const juce::String& relativePath,
                               const juce::StringArray& sources)
{
    const auto file = staged (relativePath);

    // The file is replaced whole, so a clip written twice keeps only the last bytes.
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
    {
        errors.add (where + ": could not write " + relativePath);
        return false;
    }

    record (relativePath, sources);
    return true;
}

bool LessonWriter::loadShared()
{
    // A loaded library and reset serve every later lesson and video of this writer.
    if (sharedLoaded)
        return true;

    const auto base = PresetFile::read (projectRoot.getChildFile (kBaseResetPath));

    if (base == nullptr)
    {
        errors.add (juce::String (kBaseResetPath) + ": the program's reset patch does not read");
        return false;
    }

    // The base reset is sanitised too, so that patches built on it start from grid values.
    writer.readPresetValues (base.get(), baseReset.data());
    PresetFile::sanitise (baseReset);

    juce::var library;
    const auto parsed = juce::JSON::parse (projectRoot.getChildFile (kClipLibraryPath).loadFileAsString(), library);

    if (parsed.failed())
    {
        errors.add (juce::String (kClipLibraryPath) + ": " + parsed.getErrorMessage());
        return false;
    }

    // The library's "tempo" (100 if it is missing) is the tempo for any clip that names none.
    clipLibrary = CourseSource::readClips (library.getProperty ("clips", {}), library.getProperty ("tempo", 100.0),
                                           kClipLibraryPath, errors);
    // Loading counts as done only if no error at all has been collected so far.
    sharedLoaded = errors.isEmpty();
    return sharedLoaded;
}

bool LessonWriter::writeClip (const juce::String& clipName, const juce::String& folder, const juce::String& fileName,
                              const juce::StringArray& sources)
{
    // The first clip whose name matches, case-sensitively, is used.
    for (const auto& clip : clipLibrary)
        if (clip.name == clipName)
            return writeBytes (CourseSource::makeMidiFile (clip), folder + "/Midi/" + fileName, sources);

    errors.add (where + ": \"" + clipName + "\" is no clip of " + kClipLibraryPath);
    return false;
}

bool LessonWriter::writeChallenge (const juce::var& lesson, const juce::String& folder, const juce::StringArray& sources)
{
    // Errors in the reset changes are recorded, but writing carries on, so one run reports as many
    // problems as it can.
    const auto reset = CourseSource::applyChanges (baseReset, lesson.getProperty ("reset", {}), where + " reset", errors);
    const auto controls = lesson.getProperty ("controls", {});
    // A fresh panel is built for each challenge, so the check uses exactly this lesson's menus and
    // knob steps.
    const LessonSheet sheet (owner, controls);

    // The student starts from a reset and answers with the panel the sheet builds: a value it
    // does not offer would leave a control blank, or a hidden patch out of reach.
    const auto checkOffered = [&] (const PresetValues& values, const juce::String& file)
    {
        for (const auto& problem : sheet.findValuesNotOffered (values))
            errors.add (where + ": " + file + ": " + problem + " is not offered by the lesson's controls");
    };

    // Resets: "Reset.xml" is the lesson's reset; "resets" names variants of it.
    std::map<juce::String, PresetValues> resets { { "Reset.xml", reset } };
    // Hidden patches by file name, kept so that each new patch can be compared with all earlier
    // ones.
    std::map<juce::String, PresetValues> hiddenPatches;

    // Variants apply their changes on top of the lesson's reset, not the program's. A variant
    // named "Reset.xml" would replace the lesson's reset in the map but not the reset variable
    // used elsewhere.
    if (auto* variants = lesson.getProperty ("resets", {}).getDynamicObject())
        for (const auto& variant : variants->getProperties())
            resets[variant.name.toString()] = CourseSource::applyChanges (reset, variant.value,
                                                                        where + " reset " + variant.name.toString(), errors);

    // std::map goes through the resets in name order, and each one is checked against the sheet
    // and written as its own preset.
    for (const auto& [name, values] : resets)
    {
        checkOffered (values, name);
        writePreset (values, folder + "/Presets/" + name, sources);
    }

    // The three lists run in parallel, one entry per patch in source order, and become the
    // presets, midiseqs and resets lists of Index.xml.
    juce::StringArray patchFiles, midiFiles, resetFiles;
    std::vector<VideoPlanner::ChallengePatch> played;
    const auto* patches = lesson.getProperty ("patches", {}).getArray();

    if (patches == nullptr || patches->size() < 1)
    {
        errors.add (where + ": no \"patches\"");
        return false;
    }

    for (const auto& patch : *patches)
    {
        const auto file = patch.getProperty ("file", {}).toString();
        const auto clip = patch.getProperty ("clip", {}).toString();
        const auto resetName = patch.getProperty ("reset", "Reset.xml").toString();

        // Names are also checked against the reset names, because both kinds of preset share the
        // Presets folder and one would overwrite the other.
        if (file.isEmpty() || patchFiles.contains (file) || resets.count (file) != 0)
            errors.add (where + ": patch file names must be given and unique (\"" + file + "\")");
        // A clip used by several patches is written once, yet it still appears in midiFiles for
        // each patch.
        if (! midiFiles.contains (clip))
            writeClip (clip, folder, clip + ".mid", sources);
        if (resets.count (resetName) == 0)
            errors.add (where + ": patch \"" + file + "\" names no reset of the lesson");

        // An unknown reset name falls back to the lesson's reset, so the patch is still checked
        // and written after its error.
        const auto& base = resets.count (resetName) != 0 ? resets[resetName] : reset;
        const auto hidden = CourseSource::applyChanges (base, patch.getProperty ("changes", {}), where + " " + file, errors);
        checkOffered (hidden, file);
        writePreset (hidden, folder + "/Presets/" + file, sources);

        // Each new patch is compared only with earlier ones, so every pair is reported once; three
        // patches mean three comparisons.
        for (const auto& [otherFile, other] : hiddenPatches)
            if (haveSameGradedValues (sheet, hidden, other))
                errors.add (where + ": " + file + " and " + otherFile + " agree in every graded control");

        hiddenPatches[file] = hidden;

        played.push_back ({ file, clip });
        patchFiles.add (file);
        midiFiles.add (clip);
        resetFiles.add (resetName);
    }

    juce::XmlElement root ("challenge");

    // Source attributes are copied as strings before customReset and noVid, so those two always
    // win.
    if (auto* attributes = lesson.getProperty ("attributes", {}).getDynamicObject())
        for (const auto& attribute : attributes->getProperties())
            root.setAttribute (attribute.name, attribute.value.toString());

    root.setAttribute ("customReset", "true");

    // Without a demonstration the lesson screen goes straight to the challenge.
    if (lesson.getProperty ("demonstration", {}).isVoid())
        root.setAttribute ("noVid", "true");
    else
        planDemonstration (lesson, reset, hiddenPatches, played, sources);

    // Sheet keys are validated after the files are written; an unknown key adds an error but stops
    // nothing.
    if (auto* entries = controls.getDynamicObject())
        for (const auto& entry : entries->getProperties())
            if (! isParameterId (entry.name.toString()) && ! kSheetFeatures.contains (entry.name.toString()))
                errors.add (where + ": control sheet entry \"" + entry.name.toString() + "\" is neither a parameter nor a feature");

    // release hands ownership of each child to root.
    root.addChildElement (LessonSheet::makeSheetXml (controls).release());
    root.addChildElement (makeList ("presets", patchFiles).release());
    root.addChildElement (makeList ("midiseqs", midiFiles).release());
    root.addChildElement (makeList ("resets", resetFiles).release());
    root.addChildElement (makeList ("primary", stringsOf (lesson.getProperty ("primary", {}))).release());

    return writeXml (root, folder + "/Index.xml", sources);
}

void LessonWriter::planDemonstration (const juce::var& lesson, const PresetValues& reset,
                                      const std::map<juce::String, PresetValues>& patches,
                                      const std::vector<VideoPlanner::ChallengePatch>& played,
                                      const juce::StringArray& sources)
{
    const auto demonstration = lesson.getProperty ("demonstration", {});

    // With no planner, or no "demonstration" in the source, nothing is planned and no error is
    // added.
    if (planner == nullptr || demonstration.isVoid())
        return;

    VideoPlanner::PatchBook book;
    book.reset = reset;
    book.patches = patches;
    book.controls = lesson.getProperty ("controls", {});
    book.challenge = played;
    planner->addVideo (demonstration, book, sources, where, errors);
}

// A standalone video has no folder or type: only its reset is built, and its controls default to
// "all".
bool LessonWriter::planVideo (const juce::File& sourceFile)
{
    where = relativeTo (sourceFile, projectRoot);

    if (! loadShared())
        return false;

    juce::var video;
    const auto parsed = juce::JSON::parse (sourceFile.loadFileAsString(), video);

    if (parsed.failed() || video.getDynamicObject() == nullptr)
    {
        errors.add (where + ": " + (parsed.failed() ? parsed.getErrorMessage() : "not a JSON object"));
        return false;
    }

    const auto errorsBefore = errors.size();
    VideoPlanner::PatchBook book;
    book.reset = CourseSource::applyChanges (baseReset, video.getProperty ("reset", {}), where + " reset", errors);
    book.controls = video.getProperty ("controls", "all");

    // Without a planner only the reset changes are checked.
    if (planner != nullptr)
        planner->addVideo (video, book, { where, kBaseResetPath, kClipLibraryPath }, where, errors);

    return errors.size() == errorsBefore;
}

bool LessonWriter::writeQuiz (const juce::var& lesson, const juce::String& folder, const juce::StringArray& sources)
{
    const auto reset = CourseSource::applyChanges (baseReset, lesson.getProperty ("reset", {}), where + " reset", errors);

    const auto* questions = lesson.getProperty ("questions", {}).getArray();

    if (questions == nullptr || questions->isEmpty())
    {
        errors.add (where + ": no \"questions\"");
        return false;
    }

    juce::XmlElement root ("quiz");
    // Each question offers at most these four answers.
    const juce::StringArray letters { "a", "b", "c", "d" };

    for (const auto& question : *questions)
    {
        auto* element = root.createNewChildElement ("question");
        // The question element was just added, so the child count is its 1-based number: the third
        // question gives "3".
        const auto number = juce::String (root.getNumChildElements());
        const auto audio = question.getProperty ("type", {}).toString() == "audio";

        element->setAttribute ("question", question.getProperty ("question", {}).toString());

        for (const auto& letter : letters)
        {
            const auto answer = question.getProperty (letter, {}).toString();

            // Answer texts become parts of preset file names, so path-like pieces are rejected
            // here, and "/" is replaced further down.
            if (answer.containsAnyOf ("\\") || answer.contains (".."))
                errors.add (where + ": question " + number + ": answer texts may hold no \"\\\" or \"..\"");

            element->setAttribute (letter, answer);
        }

        element->setAttribute ("answer", question.getProperty ("answer", {}).toString());

        // A text question needs only its attributes; it gets no presets or clip.
        if (! audio)
            continue;

        // Every audio question gets suffixes of its own, so examples of different
        // questions never share a file even where their answer texts agree.
        const auto presetSuffix = " q" + number + ".xml";
        const auto midiSuffix = " q" + number;

        element->setAttribute ("type", "audio");
        element->setAttribute ("pSuffix", presetSuffix);
        element->setAttribute ("mSuffix", midiSuffix);
        // Each letter's MIDI path then gets no letter, so all the letters share the single clip
        // written below.
        element->setAttribute ("addLetterToMidiPath", "false");

        auto* examples = question.getProperty ("examples", {}).getDynamicObject();

        if (examples == nullptr)
        {
            errors.add (where + ": audio question " + number + " has no \"examples\"");
            continue;
        }

        for (const auto& letter : letters)
        {
            const auto answer = question.getProperty (letter, {}).toString();

            // A letter with no answer text gets no preset, and its example is not required.
            if (answer.isEmpty())
                continue;

            if (! examples->hasProperty (letter))
                errors.add (where + ": audio question " + number + " has no example for " + letter);

            const auto values = CourseSource::applyChanges (reset, examples->getProperty (letter),
                                                            where + " question " + number + letter, errors);
            // For example, the answer "Saw/Square" in question 2 becomes "Presets/Saw Square
            // q2.xml".
            writePreset (values, folder + "/Presets/" + answer.replaceCharacter ('/', ' ') + presetSuffix, sources);
        }

        // Every letter plays the same phrase, named by the quiz file's rule: "Midi" + suffix.
        writeClip (question.getProperty ("clip", {}).toString(), folder, "Midi" + midiSuffix + ".mid", sources);
    }

    // Index.xml is written even after question errors, and writing it decides the return value.
    return writeXml (root, folder + "/Index.xml", sources);
}
