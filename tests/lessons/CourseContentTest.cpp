#include "GraderTestSupport.h"
#include "shared/ServiceAddresses.h"
#include "lessons/ChallengeDefinition.h"
#include "lessons/ChallengeScoring.h"
#include "lessons/MidiClip.h"
#include "lessons/PatchGrader.h"
#include "lessons/LessonTestSupport.h"
#include "lessons/QuizExamples.h"
#include "media/HelpVideoWindow.h"
#include "online/packs/DownloadRecord.h"
#include "online/OnlineTestSupport.h"
#include "online/packs/PackList.h"
#include "platform/PlatformFolders.h"
#include "gui/ScreenKind.h"
#include "platform/XmlReader.h"
#include "shell/ShellTestSupport.h"
#include "support/DisplayCapture.h"
#include "support/LowEndPack.h"
#include "support/ProgramResources.h"
#include "support/RealProgram.h"
#include "support/TestSupport.h"
#include "support/WordedPictures.h"
#include "controls/MyAlertComponent.h"
#include "controls/MyComboBox.h"
#include "controls/SynthLookAndFeel.h"
#include "synthpanel/PanelTestSupport.h"
#include "synthpanel/PresetFile.h"
#include "synthpanel/SynthComponent.h"
#include "synthpanel/SynthPanelLayout.h"
#include "users/LessonPackIntegration.h"
#include "users/UserTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>
#include <vlc/vlc.h>

#include <csignal>
#include <cstdlib>
#include <set>

/*  The course as it ships: every lesson of the built-in outline, read from the
    Resources beside the test runner by the readers the lesson screens use, and
    the add-on "Low End" merged into a fresh user's outline. A
    challenge's hidden patches must be reachable and gradable (each grades a full
    match against itself and less than three stars against its reset and against
    every other patch of the lesson), every value a patch or reset sets on a shown
    control must be one the lesson's panel offers, its clips must be real type-0
    files with a tempo, and a quiz's examples must lie where the quiz screen looks
    for them, with its right answers spread over the letters. The manifest ties the
    committed files to the sources in content/ they were made from, so a stale
    output fails here; it also says where each video's narration and clips sound,
    which ffmpeg measures: the two equally loud, the whole sound below its ceiling.
    Every button a video names is on the screen it explains, as the real shell
    shows that screen, and "Low End" downloaded in the real program opens with its
    launch video and its lessons, which open, as the built-in ones do, in either
    pack's view.
*/

namespace
{
const juce::StringArray kLetters { "a", "b", "c", "d" };

juce::File getProjectFolder()
{
    return getFixturesFolder().getParentDirectory().getParentDirectory();
}

struct CourseLesson
{
    juce::String name, type;
    juce::File folder;          // in Challenges
    juce::File demonstration;   // the lesson's Demo.mp4 in Demonstrations
    bool inHelpVideoWindow = false;   // a task whose demonstration the help-video window shows
};

constexpr juce::int64 kVideoFileLimit = 1024 * 1024;
constexpr juce::int64 kCourseMediaLimit = 12 * 1024 * 1024;
const juce::StringArray kHelpVideos { "Intro", "Demo", "Chal1", "Chal2", "Finish", "Quiz", "Details", "Standalone" };

/** Every lesson of a pack's outline, with the folders the shell derives from it. */
std::vector<CourseLesson> readOutline (const juce::File& resources, const juce::String& pack)
{
    std::vector<CourseLesson> lessons;
    const auto master = readXmlFileLoggingErrors (
        resources.getChildFile ("Challenges").getChildFile (pack).getChildFile ("Master.xml"), 1 << 20);

    if (master == nullptr)
        return lessons;

    for (auto* section : master->getChildIterator())
        for (auto* level : section->getChildIterator())
            for (auto* lesson : level->getChildIterator())
            {
                const auto relative = level->getStringAttribute ("path") + "/" + lesson->getStringAttribute ("path");
                lessons.push_back ({ lesson->getStringAttribute ("name"), lesson->getStringAttribute ("type"),
                                     resources.getChildFile ("Challenges").getChildFile (pack).getChildFile (relative),
                                     resources.getChildFile ("Demonstrations").getChildFile (pack)
                                         .getChildFile (relative).getChildFile ("Demo.mp4"),
                                     lesson->getBoolAttribute ("useHelpVideoPlayer") });
            }

    return lessons;
}

/** What libvlc finds in a media file: its tracks and length. */
struct VideoFacts
{
    bool parsed = false;
    int videoTracks = 0, audioTracks = 0;
    double seconds = 0.0;
};

VideoFacts inspectWithLibvlc (libvlc_instance_t* vlc, const juce::File& file)
{
    VideoFacts facts;
    auto* media = libvlc_media_new_path (vlc, file.getFullPathName().toRawUTF8());

    if (media == nullptr)
        return facts;

    if (libvlc_media_parse_with_options (media, libvlc_media_parse_local, 10000) == 0)
        for (int i = 0; i < 200 && libvlc_media_get_parsed_status (media) == 0; ++i)
            juce::Thread::sleep (50);

    facts.parsed = libvlc_media_get_parsed_status (media) == libvlc_media_parsed_status_done;
    libvlc_media_track_t** tracks = nullptr;
    const auto count = libvlc_media_tracks_get (media, &tracks);

    for (unsigned i = 0; i < count; ++i)
    {
        facts.videoTracks += tracks[i]->i_type == libvlc_track_video ? 1 : 0;
        facts.audioTracks += tracks[i]->i_type == libvlc_track_audio ? 1 : 0;
    }

    if (tracks != nullptr)
        libvlc_media_tracks_release (tracks, count);

    facts.seconds = (double) libvlc_media_get_duration (media) / 1000.0;
    libvlc_media_release (media);
    return facts;
}

/** The MIDI file format word of a clip's header: 0, 1 or 2; -1 when it is no MIDI file. */
int midiFileType (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || bytes.getSize() < 14 || std::memcmp (bytes.getData(), "MThd", 4) != 0)
        return -1;

    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    return (data[8] << 8) | data[9];
}

/** The controls of a lesson's panel (built from its sheet, `sheet` holding each parameter's
    entry) that `values` sets to something the panel does not offer: a menu value that is
    not among its items (the box would show nothing), a knob value off its steps. */
juce::StringArray findValuesNotOffered (const SynthComponent& lessonPanel, const std::array<int, kParameterCount>& sheet,
                                        const PresetValues& values)
{
    juce::StringArray notOffered;

    for (int p = 0; p < kParameterCount; ++p)
    {
        const auto value = values[(size_t) p];
        const auto steps = lessonPanel.getKnobSteps (p);
        auto* menu = lessonPanel.findComboBoxForParameter (p);

        const bool offered = menu != nullptr ? value == std::round (value) && menu->indexOfItemId ((int) value) >= 0
                           : steps.isEmpty() || std::any_of (steps.begin(), steps.end(), [value] (float step)
                                                              { return std::abs (step - value) < 1.0e-4f; });

        if (sheet[(size_t) p] != 0 && ! offered)
            notOffered.add (juce::String (kParameterIds[(size_t) p]) + " = " + juce::String (value));
    }

    return notOffered;
}

/** How often each letter is the right answer. */
using LetterCounts = std::map<juce::String, int>;

/** A student who always guesses the same letter must not pass: no letter may be right in
    more than half of `questions`. */
void expectNoLetterFavoured (const LetterCounts& rightLetters, int questions, const juce::String& what)
{
    for (const auto& [letter, count] : rightLetters)
        EXPECT_LE (2 * count, questions) << "\"" << letter << "\" is right in " << count << " of the " << questions
                                         << " " << what;
}

/** Where a video's narration or its clips sound, from its manifest entry: [[start, end], ...]. */
std::vector<juce::Range<double>> spansOf (const juce::var& entry, const char* kind)
{
    std::vector<juce::Range<double>> spans;

    if (const auto* list = entry.getProperty (kind, {}).getArray())
        for (const auto& span : *list)
            spans.emplace_back ((double) span[0], (double) span[1]);

    return spans;
}

/** What ffmpeg measures of a video's decoded sound, in one run: the integrated loudness
    (EBU R128) of its narration and of its clips, each joined without the rest, and the
    sample peak of the whole. */
struct VideoSound
{
    bool measured = false;
    double narrationLufs = 0.0, clipsLufs = 0.0, peakDbfs = 0.0;
};

/** The filter chain that joins the spans of one kind and measures them, or nothing without spans. */
juce::String joinAndMeasure (const std::vector<juce::Range<double>>& spans, const juce::String& name, int& firstInput)
{
    if (spans.empty())
        return {};

    juce::String chain, joined;

    for (const auto& span : spans)
    {
        const auto label = juce::String (firstInput++);
        chain << "[s" << label << "]atrim=start=" << span.getStart() << ":end=" << span.getEnd()
              << ",asetpts=N/SR/TB[t" << label << "];";
        joined << "[t" << label << "]";
    }

    return chain + joined + "concat=n=" + juce::String ((int) spans.size()) + ":v=0:a=1,ebur128@" + name
         + "=peak=sample:framelog=verbose,anullsink;";
}

/** Starts ffmpeg on a video: its sound split into the narration's spans, the clips' spans and
    the whole, each measured by an ebur128 filter of that name. */
std::unique_ptr<juce::ChildProcess> startMeasuring (const juce::File& video, const std::vector<juce::Range<double>>& narration,
                                                    const std::vector<juce::Range<double>>& clips)
{
    const auto branches = (int) (narration.size() + clips.size()) + 1;
    juce::String graph ("[0:a]asplit=" + juce::String (branches));

    for (int i = 0; i < branches - 1; ++i)
        graph << "[s" << i << "]";

    graph << "[whole];";
    int input = 0;
    graph << joinAndMeasure (narration, "narration", input) << joinAndMeasure (clips, "clips", input)
          << "[whole]ebur128@whole=peak=sample:framelog=verbose[measured]";

    auto ffmpeg = std::make_unique<juce::ChildProcess>();

    if (! ffmpeg->start (juce::StringArray { "ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", video.getFullPathName(),
                                             "-filter_complex", graph, "-map", "[measured]", "-f", "null", "-" },
                         juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return nullptr;

    return ffmpeg;
}

/** Reads what a measuring ffmpeg reports: each measurement ends with its summary,
    "[ebur128@name @ 0x...] Summary:", then "I: -27.0 LUFS" and "Peak: -13.5 dBFS" on lines of
    their own. */
VideoSound readMeasurement (juce::ChildProcess* ffmpeg, bool withNarration, bool withClips)
{
    VideoSound sound;

    if (ffmpeg == nullptr)
        return sound;

    const auto report = ffmpeg->readAllProcessOutput();
    ffmpeg->waitForProcessToFinish (60000);

    bool narrationFound = false, clipsFound = false, peakFound = false;
    juce::String section;

    for (const auto& line : juce::StringArray::fromLines (report))
    {
        if (line.contains ("[ebur128@"))
            section = line.fromFirstOccurrenceOf ("[ebur128@", false, false).upToFirstOccurrenceOf (" ", false, false);

        auto words = juce::StringArray::fromTokens (line, " ", "");
        words.removeEmptyStrings();
        const auto number = words[1].getDoubleValue();

        if (words[0] == "I:" && section == "narration")
            sound.narrationLufs = number, narrationFound = true;
        else if (words[0] == "I:" && section == "clips")
            sound.clipsLufs = number, clipsFound = true;
        else if (words[0] == "Peak:" && section == "whole")
            sound.peakDbfs = number, peakFound = true;
    }

    sound.measured = ffmpeg->getExitCode() == 0 && peakFound && narrationFound == withNarration && clipsFound == withClips;
    return sound;
}

/** Every video the manifest lists, with its entry. */
std::vector<std::pair<juce::File, juce::var>> manifestVideos()
{
    std::vector<std::pair<juce::File, juce::var>> videos;
    const auto project = getProjectFolder();
    const auto manifest = juce::JSON::parse (project.getChildFile ("content/manifest.json"));

    if (const auto* files = manifest.getProperty ("files", {}).getArray())
        for (const auto& entry : *files)
            if (entry.getProperty ("path", {}).toString().endsWith (".mp4"))
                videos.emplace_back (project.getChildFile (entry.getProperty ("path", {}).toString()), entry);

    return videos;
}

/** The creation and modification times of an MP4 file's movie, track and media headers
    (mvhd, tkhd, mdhd), found by walking its boxes. */
std::vector<juce::uint64> headerTimesOf (const juce::uint8* data, size_t size)
{
    std::vector<juce::uint64> times;
    const auto bigEndian = [] (const juce::uint8* p, int bytes)
    {
        juce::uint64 value = 0;

        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | p[i];

        return value;
    };

    for (size_t at = 0; at + 8 <= size;)
    {
        auto length = bigEndian (data + at, 4);
        const juce::String type (juce::CharPointer_ASCII (reinterpret_cast<const char*> (data + at + 4)), 4);
        size_t header = 8;

        if (length == 1 && at + 16 <= size)
            length = bigEndian (data + at + 8, 8), header = 16;
        else if (length == 0)
            length = size - at;

        if (length < header || at + length > size)
            break;

        const auto* payload = data + at + header;
        const auto payloadSize = (size_t) length - header;

        if (type == "moov" || type == "trak" || type == "mdia")
        {
            const auto inner = headerTimesOf (payload, payloadSize);
            times.insert (times.end(), inner.begin(), inner.end());
        }
        else if ((type == "mvhd" || type == "tkhd" || type == "mdhd") && payloadSize >= 20)
        {
            const int bytes = payload[0] == 1 ? 8 : 4;
            times.push_back (bigEndian (payload + 4, bytes));
            times.push_back (bigEndian (payload + 4 + bytes, bytes));
        }

        at += (size_t) length;
    }

    return times;
}

class CourseContentTest : public UserFileTest
{
protected:
    CourseContentTest() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~CourseContentTest() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    SynthLookAndFeel lookAndFeel;
    RecordingSynthOwner owner;
    SynthComponent panel { &owner };

    /** A preset as the program reads it, and whether reading it changed any value. */
    PresetValues readPreset (const juce::File& file, bool& changedOnReading)
    {
        PresetValues values {};
        const auto element = PresetFile::read (file);
        changedOnReading = element == nullptr;

        if (element == nullptr)
            return values;

        panel.readPresetValues (element.get(), values.data());
        auto sanitised = values;
        PresetFile::sanitise (sanitised);
        changedOnReading = sanitised != values;
        return sanitised;
    }

    void checkClip (const juce::File& file, const juce::String& where)
    {
        juce::MidiFile clip;
        ASSERT_TRUE (readMidiClip (file, clip)) << where << ": " << file.getFullPathName();
        EXPECT_EQ (midiFileType (file), 0) << where;

        auto& track = *const_cast<juce::MidiMessageSequence*> (clip.getTrack (0));
        bool hasTempo = false;
        int notes = 0;
        double end = 0.0;

        for (auto* event : track)
        {
            hasTempo = hasTempo || event->message.isTempoMetaEvent();
            end = juce::jmax (end, event->message.getTimeStamp());

            if (event->message.isNoteOn())
            {
                ++notes;
                EXPECT_NE (event->noteOffObject, nullptr) << where << ": a note without its note-off";
            }
        }

        EXPECT_TRUE (hasTempo) << where;
        EXPECT_GT (notes, 0) << where;
        EXPECT_GE (end, 2.0) << where << ": a clip is at least two bars";
        EXPECT_LE (end, 12.0) << where << ": a clip is at most four bars";
    }

    void checkChallenge (const CourseLesson& lesson)
    {
        SCOPED_TRACE (lesson.name.toStdString());
        const auto definition = ChallengeDefinition::read (lesson.folder.getChildFile ("Index.xml"));
        ASSERT_NE (definition, nullptr);

        EXPECT_GE (definition->getPatchCount(), 4);
        EXPECT_LE (definition->getPatchCount(), 6);
        EXPECT_TRUE (definition->customReset);
        EXPECT_FALSE (definition->primaryIds.isEmpty());

        // The panel as the lesson builds it from its sheet: its menus hold only the items the sheet offers.
        SynthComponent lessonPanel { &owner };
        std::array<int, kParameterCount> flags {};
        lessonPanel.buildComboBoxOptions (&definition->getControlSheet(), flags.data());
        EXPECT_NE (std::count (flags.begin(), flags.end(), 1), 0) << "the lesson grades something";

        PatchGrader grader;
        grader.setGradeFlags (flags.data());
        GraderTestSupport::useLayoutKnobSteps (grader);

        for (const auto& id : definition->primaryIds)
            grader.addPrimaryParameter (id);

        std::vector<PresetValues> hiddenPatches;

        for (int i = 0; i < definition->getPatchCount(); ++i)
        {
            const auto where = definition->patchFiles[i];
            bool hiddenChanged = true, resetChanged = true;
            const auto hidden = readPreset (definition->getPatchFile (i), hiddenChanged);
            const auto reset = readPreset (definition->getResetFile (i), resetChanged);
            hiddenPatches.push_back (hidden);

            EXPECT_FALSE (hiddenChanged) << where << " reads, unchanged";
            EXPECT_FALSE (resetChanged) << where << "'s reset reads, unchanged";

            auto self = hidden;
            EXPECT_FLOAT_EQ (grader.grade (hidden.data(), self.data()).ratio, 1.0f) << where;
            EXPECT_LT (ChallengeScoring::starsForMatch (grader.grade (hidden.data(), reset.data()).ratio), 3)
                << where << ": the reset already matches";

            for (const auto& problem : findValuesNotOffered (lessonPanel, flags, hidden))
                ADD_FAILURE() << where << " sets " << problem << ", which the lesson's controls do not offer";

            for (const auto& problem : findValuesNotOffered (lessonPanel, flags, reset))
                ADD_FAILURE() << where << "'s reset sets " << problem << ", which the lesson's controls do not offer";

            for (int p = 0; p < kParameterCount; ++p)
            {
                const auto* control = SynthPanelLayout::findControl (p);

                if (flags[(size_t) p] != 1 || control == nullptr || control->steps.empty())
                    continue;

                const auto onStep = [&] (float step) { return std::abs (step - hidden[(size_t) p]) < 1.0e-4f; };
                EXPECT_TRUE (std::any_of (control->steps.begin(), control->steps.end(), onStep))
                    << where << ": " << kParameterIds[(size_t) p] << " is off its knob's steps";
            }

            checkClip (definition->getMidiFile (i), where);
        }

        // Each hidden patch is an answer of its own: another patch of the lesson, entered as it
        // is, does not earn three stars for it.
        for (size_t i = 0; i < hiddenPatches.size(); ++i)
            for (size_t j = 0; j < hiddenPatches.size(); ++j)
            {
                if (i != j)
                {
                    EXPECT_LT (ChallengeScoring::starsForMatch (
                                   grader.grade (hiddenPatches[i].data(), hiddenPatches[j].data()).ratio), 3)
                        << definition->patchFiles[(int) j] << " is a full answer to " << definition->patchFiles[(int) i];
                }
            }
    }

    void checkQuiz (const CourseLesson& lesson)
    {
        SCOPED_TRACE (lesson.name.toStdString());
        const auto root = readXmlFileLoggingErrors (lesson.folder.getChildFile ("Index.xml"), 1 << 20);
        ASSERT_NE (root, nullptr);
        ASSERT_TRUE (root->hasTagName ("quiz"));

        const int questions = root->getNumChildElements();
        int audioQuestions = 0;
        EXPECT_GE (questions, 5);
        EXPECT_LE (questions, 6);
        LetterCounts rightLetters;

        for (auto* question : root->getChildIterator())
        {
            const auto where = question->getStringAttribute ("question");
            const auto answer = question->getStringAttribute ("answer");
            EXPECT_TRUE (kLetters.contains (answer)) << where;
            EXPECT_TRUE (question->getStringAttribute (answer).isNotEmpty()) << where;
            ++rightLetters[answer];

            if (question->getStringAttribute ("type") != "audio")
            {
                ++textQuestions;
                ++textAnswerLetters[answer];
            }

            for (const auto& letter : kLetters)
            {
                const auto text = question->getStringAttribute (letter);
                EXPECT_FALSE (text.contains ("\\") || text.contains ("..")) << where;
            }

            if (question->getStringAttribute ("type") != "audio")
                continue;

            ++audioQuestions;

            for (const auto& suffix : { "pSuffix", "mSuffix" })
                EXPECT_FALSE (question->getStringAttribute (suffix).containsAnyOf ("/\\")) << where;

            for (const auto& letter : kLetters)
            {
                if (question->getStringAttribute (letter).isEmpty())
                    continue;

                const auto files = getQuizExampleFiles (*question, letter, lesson.folder);
                bool changed = true;
                readPreset (files.preset, changed);
                EXPECT_FALSE (changed) << where << " " << letter << ": " << files.preset.getFullPathName();
                checkClip (files.midi, where + " " + letter);
            }
        }

        EXPECT_GE (2 * audioQuestions, questions) << "half the questions or more are heard";
        expectNoLetterFavoured (rightLetters, questions, "questions of " + lesson.name);
    }

    /** The text questions of the quizzes checked so far, and their right letters. */
    int textQuestions = 0;
    LetterCounts textAnswerLetters;
};
} // namespace

// Every lesson of the built-in course has its files, and they read with the
// program's own readers the way its screens read them.
TEST_F (CourseContentTest, EveryLessonOfTheBuiltInCourseReadsAndGrades)
{
    const auto resources = getProgramResourcesFolder();
    const auto lessons = readOutline (resources, "Brimvale");
    ASSERT_EQ (lessons.size(), 12u);

    std::set<juce::String> names;
    int challenges = 0, quizzes = 0, tasks = 0;

    for (const auto& lesson : lessons)
    {
        EXPECT_TRUE (names.insert (lesson.name).second) << "lessons are found by name: " << lesson.name;

        if (lesson.type != "quiz")
        {
            EXPECT_TRUE (lesson.demonstration.existsAsFile()) << lesson.demonstration.getFullPathName();
        }

        if (lesson.type == "challenge")
        {
            ++challenges;
            checkChallenge (lesson);
        }
        else if (lesson.type == "quiz")
        {
            ++quizzes;
            checkQuiz (lesson);
        }
        else if (lesson.type == "task")
        {
            ++tasks;
            EXPECT_FALSE (lesson.folder.exists()) << "a task has no challenge folder: " << lesson.name;
        }
    }

    EXPECT_EQ (challenges, 7);
    EXPECT_EQ (quizzes, 3);
    EXPECT_EQ (tasks, 2);
    expectNoLetterFavoured (textAnswerLetters, textQuestions, "text questions of the course");

    EXPECT_TRUE (resources.getChildFile ("Demonstrations/Brimvale/Launch.mp4").existsAsFile());

    for (const auto& name : kHelpVideos)
        EXPECT_TRUE (resources.getChildFile ("Help Videos").getChildFile (name + ".mp4").existsAsFile()) << name;
}

// Every video of the manifest opens in libvlc, as the players open it, with one
// picture and one sound track and the length it was made with; no file is over
// its limit and all of them together stay within the course's media budget.
TEST_F (CourseContentTest, EveryVideoOpensInLibvlcWithItsLength)
{
    const auto project = getProjectFolder();
    const auto manifest = juce::JSON::parse (project.getChildFile ("content/manifest.json"));
    const auto* files = manifest.getProperty ("files", {}).getArray();
    ASSERT_NE (files, nullptr);

    const char* const arguments[] { "--quiet", "--no-video-title-show" };
    auto* vlc = libvlc_new (2, arguments);
    ASSERT_NE (vlc, nullptr);

    juce::int64 mediaBytes = 0;
    int videos = 0;

    for (const auto& entry : *files)
    {
        const auto path = entry.getProperty ("path", {}).toString();

        if (! path.endsWith (".mp4"))
            continue;

        ++videos;
        const auto file = project.getChildFile (path);
        mediaBytes += file.getSize();
        EXPECT_LE (file.getSize(), kVideoFileLimit) << path;

        const auto facts = inspectWithLibvlc (vlc, file);
        EXPECT_TRUE (facts.parsed) << path;
        EXPECT_EQ (facts.videoTracks, 1) << path;
        EXPECT_EQ (facts.audioTracks, 1) << path;
        EXPECT_NEAR (facts.seconds, entry.getProperty ("seconds", {}).toString().getDoubleValue(), 0.5) << path;
    }

    libvlc_release (vlc);

    EXPECT_GE (videos, 9 + 1 + kHelpVideos.size());
    EXPECT_LE (mediaBytes, kCourseMediaLimit);
}

// A student hears the teacher as loud as the examples: in every video the narration
// and the clips (where the manifest says they sound, each joined without the rest)
// lie within 2 LU of each other (EBU R128, as ffmpeg measures the decoded sound),
// and the whole sound peaks at -12 dBFS at most.
TEST_F (CourseContentTest, EveryVideoSpeaksAsLoudAsItsClipsBelowItsPeakCeiling)
{
    const auto videos = manifestVideos();
    ASSERT_GE (videos.size(), 19u);

    // A few ffmpeg runs at a time, each video measured once.
    constexpr size_t kRunsAtOnce = 4;
    std::vector<std::unique_ptr<juce::ChildProcess>> runs (videos.size());

    for (size_t first = 0; first < videos.size(); first += kRunsAtOnce)
    {
        const auto last = std::min (videos.size(), first + kRunsAtOnce);

        for (auto i = first; i < last; ++i)
            runs[i] = startMeasuring (videos[i].first, spansOf (videos[i].second, "narration"),
                                      spansOf (videos[i].second, "clips"));

        for (auto i = first; i < last; ++i)
        {
            const auto& [video, entry] = videos[i];
            SCOPED_TRACE (video.getFileName().toStdString() + " of " + video.getParentDirectory().getFileName().toStdString());
            const auto narration = spansOf (entry, "narration");
            const auto clips = spansOf (entry, "clips");
            const auto sound = readMeasurement (runs[i].get(), ! narration.empty(), ! clips.empty());
            EXPECT_FALSE (narration.empty()) << "every video speaks";

            for (const auto& span : narration)
            {
                EXPECT_GT (span.getLength(), 0.4);
                EXPECT_LE (span.getEnd(), entry.getProperty ("seconds", {}).toString().getDoubleValue() + 0.05);
            }

            ASSERT_TRUE (sound.measured) << "ffmpeg measured " << video.getFullPathName();
            EXPECT_LE (sound.peakDbfs, -12.0);

            if (! clips.empty())
            {
                EXPECT_NEAR (sound.narrationLufs, sound.clipsLufs, 2.0)
                    << "narration " << sound.narrationLufs << " LUFS, clips " << sound.clipsLufs << " LUFS";
            }
        }
    }
}

// A video made again from the same sources is the same file: it carries no time
// stamp and no encoder name or version, in its headers or in its picture stream.
TEST_F (CourseContentTest, EveryVideoCarriesNoEncoderNameOrTimeStamp)
{
    for (const auto& [video, entry] : manifestVideos())
    {
        SCOPED_TRACE (video.getFullPathName().toStdString());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (video.loadFileAsData (bytes));
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());

        const auto times = headerTimesOf (data, bytes.getSize());
        EXPECT_EQ (times.size(), 2u * (1 + 2 + 2)) << "a movie header, and a track and a media header per stream";
        EXPECT_TRUE (std::all_of (times.begin(), times.end(), [] (juce::uint64 t) { return t == 0; }));

        const auto contains = [&] (const char* text)
        {
            const auto* word = reinterpret_cast<const juce::uint8*> (text);
            const auto* end = data + bytes.getSize();
            return std::search (data, end, word, word + std::strlen (text)) != end;
        };

        for (const auto* stamp : { "x264", "Lavf", "Lavc" })
            EXPECT_FALSE (contains (stamp)) << "the file names its encoder: " << stamp;
    }
}

// The committed course files are what their committed sources make: each file
// listed in the manifest is there with its recorded hash, so is each source,
// and the lesson folders hold nothing the manifest does not list.
TEST_F (CourseContentTest, ManifestMatchesFilesAndSources)
{
    const auto project = getProjectFolder();
    const auto manifest = juce::JSON::parse (project.getChildFile ("content/manifest.json"));
    const auto* files = manifest.getProperty ("files", {}).getArray();
    ASSERT_NE (files, nullptr);
    ASSERT_FALSE (files->isEmpty());

    const auto hashOf = [] (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        return file.loadFileAsData (bytes) ? juce::SHA256 (bytes).toHexString() : juce::String();
    };

    std::set<juce::String> listed;
    std::set<juce::String> lessonFolders;

    for (const auto& entry : *files)
    {
        const auto path = entry.getProperty ("path", {}).toString();
        listed.insert (path);
        EXPECT_EQ (hashOf (project.getChildFile (path)), entry.getProperty ("sha256", {}).toString())
            << path << " differs from what scripts/course made";

        if (path.endsWith ("/Index.xml"))
            lessonFolders.insert (path.upToLastOccurrenceOf ("/", false, false));

        if (const auto* sources = entry.getProperty ("sources", {}).getArray())
            for (const auto& source : *sources)
            {
                const auto sourcePath = source.getProperty ("path", {}).toString();
                EXPECT_EQ (hashOf (project.getChildFile (sourcePath)), source.getProperty ("sha256", {}).toString())
                    << sourcePath << " changed since " << path << " was made: run scripts/course";
            }
    }

    for (const auto& folder : lessonFolders)
        for (const auto& file : project.getChildFile (folder).findChildFiles (juce::File::findFiles, true))
        {
            const auto path = file.getRelativePathFrom (project);
            EXPECT_EQ (listed.count (path), 1u) << path << " is in a generated lesson but not in the manifest";
        }
}

// "Low End" merges into a new user's Brimvale outline where its master file
// places it, each merged lesson's files lie in the add-on's tree where the shell
// looks for them once installed, and its pack-list entry installs exactly that
// tree, its launch video last as the item "Launch", after which the download
// window opens the pack.
TEST_F (CourseContentTest, LowEndMergesIntoBrimvaleAndItsPackListInstallsItsTree)
{
    const auto pack = getLowEndPackFolder();
    const auto master = pack.getChildFile ("Challenges/Low End/Master.xml");

    const auto userFile = userFolder().getChildFile ("Newcomer.syn");
    ASSERT_TRUE (createUser (*profile, "Newcomer", userFile));
    EXPECT_EQ (checkLessonPackMinimumVersion (master), "continue");
    ASSERT_EQ (profile->addLessonPack (master), "continue");

    const auto& section = *profile->getMaster()->getChildByName ("section");
    EXPECT_EQ (lessonNames (*section.getChildElement (0)),
               juce::StringArray ({ "Meet the Oscillator", "Waveforms by Ear", "Bass Waves", "Quiz 1", "On Your Own 1" }));
    EXPECT_EQ (lessonNames (*section.getChildElement (1)),
               juce::StringArray ({ "Cutoff and Resonance", "The Filter Envelope", "Quiz 2", "Low End Quiz", "On Your Own 2" }));
    EXPECT_EQ (lessonNames (*section.getChildElement (2)),
               juce::StringArray ({ "The LFO", "Delay and Reverb", "Quiz 3", "Final Challenge", "Bass Final Challenge" }));
    EXPECT_EQ (section.getChildElement (2)->getChildElement (3)->getStringAttribute ("integration"), "swap");

    // The merged lessons, read where the shell finds them: the host's folders inside the add-on's tree.
    std::set<juce::String> names;
    int merged = 0;

    for (auto* level : section.getChildIterator())
        for (auto* lesson : level->getChildIterator())
        {
            EXPECT_TRUE (names.insert (lesson->getStringAttribute ("name")).second) << "lessons are found by name";

            if (lesson->getStringAttribute ("lessonPack") != "Low End")
                continue;

            ++merged;
            const auto relative = level->getStringAttribute ("path") + "/" + lesson->getStringAttribute ("path");
            const CourseLesson added { lesson->getStringAttribute ("name"), lesson->getStringAttribute ("type"),
                                       pack.getChildFile ("Challenges/Brimvale").getChildFile (relative),
                                       pack.getChildFile ("Demonstrations/Brimvale").getChildFile (relative)
                                           .getChildFile ("Demo.mp4") };

            if (added.type == "challenge")
            {
                checkChallenge (added);
                EXPECT_TRUE (added.demonstration.existsAsFile()) << added.demonstration.getFullPathName();
            }
            else
            {
                EXPECT_EQ (added.type, "quiz");
                checkQuiz (added);
            }
        }

    EXPECT_EQ (merged, 3);
    expectNoLetterFavoured (textAnswerLetters, textQuestions, "text questions of the pack");

    // The pack-list entry: one archive per thing the pack creates, nothing of the tree left out,
    // and its launch video last, as the item "Launch" after which the download window opens the pack.
    const auto entry = readLowEndEntry();
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getStringAttribute ("name"), "Low End");
    EXPECT_EQ (entry->getIntAttribute ("minimumVornixVersion"), 16600);

    for (auto* group : entry->getChildIterator())
    {
        EXPECT_EQ (group->getStringAttribute ("dir"), "library");

        for (auto* item : group->getChildIterator())
            EXPECT_GT (item->getDoubleAttribute ("size"), 0.0);
    }

    const auto items = installItemsOf (*entry);
    juce::Array<juce::File> installed;

    for (const auto& item : items)
    {
        EXPECT_TRUE (targetOf (item, pack).exists()) << targetOf (item, pack).getFullPathName();
        installed.add (targetOf (item, pack));
    }

    ASSERT_FALSE (items.isEmpty());
    EXPECT_EQ (items.getLast().name, "Launch");
    EXPECT_EQ (targetOf (items.getLast(), pack).getRelativePathFrom (pack), "Demonstrations/Low End/Launch.mp4");

    for (const auto& file : pack.findChildFiles (juce::File::findFiles, true))
    {
        if (file.getFileName() == "pack-list-entry.xml")
            continue;

        const bool covered = std::any_of (installed.begin(), installed.end(), [&] (const juce::File& target)
                                          { return file == target || file.isAChildOf (target); });
        EXPECT_TRUE (covered) << file.getRelativePathFrom (pack) << " is installed by no archive";
    }
}

// "Low End" as a user gets it: its pack-list entry, with archives the local web
// service serves, installed by the download thread into a Resources folder that
// holds the built-in course; the installed tree is the pack's, byte for byte,
// the thread has seen the item that makes the download window open the pack, and
// the pack merges and reads there as in the program.
TEST_F (CourseContentTest, LowEndInstallsFromTheWebServiceAndMergesWhereItLands)
{
    ASSERT_TRUE (LocalWebService::isAvailable()) << "scripts/test starts the local web service";
    const auto pack = getLowEndPackFolder();
    auto entry = readLowEndEntry();
    ASSERT_NE (entry, nullptr);

    PackFixture fixture;
    ASSERT_TRUE (getProgramResourcesFolder().getChildFile ("Challenges")
                     .copyDirectoryTo (fixture.folders.library.getChildFile ("Challenges")));

    // The service offers one archive per install item (its address stands in for the maker's).
    ASSERT_TRUE (serveLowEnd (fixture.service, *entry));

    DownloadRecord record (fixture.getRecordFile());
    record.copyPackToRecord (*entry);
    RecordingOwner recorder (record, "Low End");

    Downloader::Settings downloadSettings;
    downloadSettings.folders = fixture.folders;
    downloadSettings.webSiteRoot = fixture.service.getRoot();
    downloadSettings.logFile = fixture.root.getChildFile ("log.txt");

    Downloader downloader (recorder, downloadSettings);
    downloader.setWorkList (makeInstallItems (*entry, [&] (const juce::String& dir, const juce::String& path,
                                                           const juce::String& name)
                                              { return record.isItemRecorded ("Low End", dir, path, name); }));
    ASSERT_TRUE (runToEnd (downloader, 60000));
    EXPECT_EQ (downloader.getStatus(), Downloader::Status::finished);
    EXPECT_TRUE (downloader.hasRecordedLaunchItem()) << "the download window would not open the pack";

    const auto resources = fixture.folders.library;
    for (const auto& file : pack.findChildFiles (juce::File::findFiles, true))
        if (file.getFileName() != "pack-list-entry.xml")
        {
            const auto installed = resources.getChildFile (file.getRelativePathFrom (pack));
            EXPECT_TRUE (installed.existsAsFile() && installed.hasIdenticalContentTo (file))
                << file.getRelativePathFrom (pack);
        }

    // Merged from where it landed: the shell finds the add-on's master file by the pack's name.
    ASSERT_TRUE (createUser (*profile, "Newcomer", userFolder().getChildFile ("Newcomer.syn")));
    ASSERT_EQ (profile->addLessonPack (resources.getChildFile ("Challenges/Low End/Master.xml")), "continue");
    profile->setCurrentLessonPack ("Low End");
    EXPECT_EQ (profile->getCurrentLessonPack(), "Low End");

    const auto lessons = readOutline (resources, "Brimvale");
    const auto bass = std::find_if (lessons.begin(), lessons.end(), [] (const CourseLesson& l) { return l.name == "Bass Waves"; });
    EXPECT_EQ (bass, lessons.end()) << "the built-in outline itself is unchanged";

    const CourseLesson installedBass { "Bass Waves", "challenge",
                                       resources.getChildFile ("Challenges/Brimvale/01 First Sounds/05 Bass Waves"),
                                       resources.getChildFile ("Demonstrations/Brimvale/01 First Sounds/05 Bass Waves/Demo.mp4") };
    checkChallenge (installedBass);
    EXPECT_TRUE (installedBass.demonstration.existsAsFile());
    EXPECT_TRUE (resources.getChildFile ("Demonstrations/Low End/Launch.mp4").existsAsFile());
}

// The intro help video tells a newcomer what the home screen shows: the home screen
// names its start button in its guide line, and the video's pictures and narration
// name that button, as it is drawn (upper case) and spoken; the lesson list is hidden
// there, so the video sends nobody to a list "on the left" or to its GO buttons.
TEST (CourseIntroJack, TheIntroVideoNamesTheButtonTheHomeScreenShows)
{
    ShellFixture shell;
    shell.writeSettings (shell.writeUserFile ("Ada"), true);
    shell.start();
    ASSERT_TRUE (shell.waitForHome());
    EXPECT_FALSE (shell.top().isSidebarVisible()) << "a newcomer's home screen hides the lesson list";

    const auto guide = shell.top().getGuideText();
    const auto button = guide.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    ASSERT_TRUE (button.isNotEmpty()) << "the guide line names the start button: " << guide;

    const auto intro = juce::JSON::parse (getProjectFolder().getChildFile ("content/videos/Intro.json"));
    juce::String pictures, narration;

    if (const auto* scenes = intro.getProperty ("scenes", {}).getArray())
        for (const auto& scene : *scenes)
        {
            narration << scene.getProperty ("say", {}).toString() << "\n";
            const auto slide = scene.getProperty ("slide", {});
            pictures << slide.getProperty ("title", {}).toString() << "\n" << scene.getProperty ("caption", {}).toString() << "\n";

            if (const auto* lines = slide.getProperty ("lines", {}).getArray())
                for (const auto& line : *lines)
                    pictures << line.toString() << "\n";
        }

    EXPECT_TRUE (pictures.contains (button.toUpperCase())) << pictures;
    EXPECT_TRUE (narration.containsIgnoreCase (button)) << narration;

    for (const auto& text : { pictures, narration })
    {
        EXPECT_FALSE (text.containsIgnoreCase ("on the left")) << text;
        EXPECT_FALSE (juce::StringArray::fromTokens (text, " \n.,:", "").contains ("GO")) << text;
        EXPECT_FALSE (text.containsIgnoreCase ("press go")) << text;
    }
}

namespace
{
constexpr int kProgramWindowTimeoutMs = 20000;
const juce::String kPackListPath { "scripts/app/infoRetriever.php" };

// Where things are in the program's windows (window coordinates; no window manager runs under Xvfb).
const juce::Point<int> kOptionsMenu { 62, 10 };
const juce::Point<int> kFirstRowPrimaryButton { 904, 109 };
const juce::Point<int> kDownloadCloseButton { 941, 625 };
const juce::Point<int> kHelpVideoExitButton { 878, 623 };

/** Whether a picture shows anything brighter than the black of a surface with no video on it. */
bool showsAPicture (const juce::Image& image)
{
    constexpr juce::uint8 kBrighterThanBlack = 60;

    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
            if (image.getPixelAt (x, y).getBrightness() * 255.0f > kBrighterThanBlack)
                return true;

    return false;
}

/** The lessons of a pack in a user file's outline as the program last wrote it. */
juce::StringArray lessonsOfPack (const juce::File& userFile, const juce::String& pack)
{
    juce::StringArray names;
    const auto props = juce::parseXML (userFile);

    if (props != nullptr)
        if (auto* master = props->getChildByName ("master"))
            for (auto* section : master->getChildIterator())
                for (auto* level : section->getChildIterator())
                    for (auto* lesson : level->getChildIterator())
                        if (lesson->getStringAttribute ("lessonPack") == pack)
                            names.add (lesson->getStringAttribute ("name"));

    return names;
}

/** A newcomer of the built-in course, made by the program's own profile, in a home the real
    program then starts in, with the JACK output and the local web service as its lesson-pack
    service. */
class CourseLowEndRealInput : public UserFileTest
{
protected:
    void SetUp() override
    {
        UserFileTest::SetUp();

        if (std::getenv ("JACK_DEFAULT_SERVER") == nullptr || ! LocalWebService::isAvailable())
            GTEST_SKIP() << "needs the JACK server, display and web service that scripts/test starts";
        if (! canIsolateInstanceLock() && ! waitUntilNoOtherInstanceRuns())
            GTEST_SKIP() << "another Vornix kept running on this machine";

        ASSERT_TRUE (createUser (*profile, "Ada", userFile));
        auto props = juce::parseXML (userFile);
        ASSERT_NE (props, nullptr);
        props->setAttribute ("autoLaunchHelpVids", "false");
        ASSERT_TRUE (props->writeTo (userFile));

        gSettingsXml->setAttribute ("lastUser", userFile.getFullPathName());
        gSettingsXml->setAttribute (ServiceAddresses::kWebSiteRootAttribute, service.getRoot());
        gSettingsXml->addChildElement (ShellFixture::makeJackDeviceState().release());
        settingsFile.save();
        ASSERT_TRUE (deliverMessagesPostedSoFar());
        ASSERT_TRUE (problems.titles.isEmpty());
        profile.reset();
    }

    /** Offers Low End on the local service as the one pack of its list. */
    void offerLowEnd()
    {
        entry = readLowEndEntry();
        ASSERT_NE (entry, nullptr);
        ASSERT_TRUE (serveLowEnd (service, *entry));
        const auto list = entry->toString (juce::XmlElement::TextFormat().withoutHeader());
        ASSERT_TRUE (service.reply (kPackListPath, "<download>" + list + "</download>"));
    }

    /** Options > "Download Lesson Packs..." in the program's main window `main`: the download
        window, or an empty string when it did not show. */
    static juce::String openDownloadWindowFromTheMenu (RealProgram& program, const juce::String& main)
    {
        // The menu is a window that was not there before the click: a window that is going (the
        // pack's launch video, just closed) must not pass for it, or the keys would go elsewhere.
        const auto before = program.getVisibleWindows();
        const auto menuShown = [&]
        {
            const auto now = program.getVisibleWindows();
            return std::any_of (now.begin(), now.end(), [&] (const juce::String& window) { return ! before.contains (window); });
        };
        if (! clickInWindowUntil (main, kOptionsMenu, menuShown, 3000)
            || ! typeOnDisplay ({ "key", "--delay", "120", "Down", "Down", "Down", "Return" }))
            return {};
        return program.waitForWindowTitled ("Download", 10000);
    }

    /** In the program just started: Options > "Download Lesson Packs...", DOWNLOAD on Low End's
        row, and CLOSE once every item is installed. `main` gets the main window, `launchVideo`
        the window of the pack's launch video, which the shell then plays. */
    void downloadLowEndFromTheMenu (RealProgram& program, juce::String& main, juce::String& launchVideo)
    {
        main = program.waitForWindowTitled ("Vornix", kProgramWindowTimeoutMs);
        ASSERT_TRUE (main.isNotEmpty()) << program.getLog().loadFileAsString();
        // The start-up check of the pack list comes first; the menu asks again.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return service.getRequests (kPackListPath).size() == 1; }, 10000));

        const auto downloads = openDownloadWindowFromTheMenu (program, main);
        ASSERT_TRUE (downloads.isNotEmpty()) << program.getLog().loadFileAsString();
        const auto downloadStarted = [&] { return service.getRequests ("low-end-0.zip").size() > 0; };
        ASSERT_TRUE (clickInWindowUntil (downloads, kFirstRowPrimaryButton, downloadStarted, 3000))
            << program.getLog().loadFileAsString();

        // Every item arrives and is recorded, as the download window's row then shows it installed.
        const auto items = installItemsOf (*entry);
        const auto allRecorded = [&]
        {
            DownloadRecord record (remover.record);
            return std::all_of (items.begin(), items.end(), [&] (const InstallItem& item)
                                { return record.isItemRecorded ("Low End", item.dir, item.path, item.name)
                                         && targetOf (item, remover.resources).exists(); });
        };
        ASSERT_TRUE (pumpMessagesUntil (allRecorded, 30000)) << program.getLog().loadFileAsString();
        saveScreenshot (captureDisplay(), "course_low_end_downloaded");

        // CLOSE, once the row has finished (a window with a download running stays open).
        const auto closed = [&] { return program.getVisibleWindows ("Download").isEmpty(); };
        ASSERT_TRUE (clickInWindowUntil (downloads, kDownloadCloseButton, closed, 3000))
            << program.getLog().loadFileAsString();

        // The pack opens: its launch video plays in the help-video window named after it.
        launchVideo = program.waitForWindowTitled ("Low End", 10000);
        ASSERT_TRUE (launchVideo.isNotEmpty()) << "the shell did not open the downloaded pack\n"
                                               << program.getLog().loadFileAsString();
    }

    const juce::File userFile = userFolder().getChildFile ("Ada.syn");
    LocalWebService service;
    ScopedProgramResources remover { removeLowEnd };
    std::unique_ptr<juce::XmlElement> entry;
};
} // namespace

// A student downloads "Low End" from the menu of the real program: the download window
// installs it, closes, the shell opens the pack with its launch video playing, and the
// newcomer's course holds the pack's three lessons (14 on the home screen, not 12).
TEST_F (CourseLowEndRealInput, DownloadingLowEndOpensItWithItsLaunchVideoAndItsLessons)
{
    ASSERT_NO_FATAL_FAILURE (offerLowEnd());
    RealProgram program (home.getFolder());
    juce::String main, video;
    ASSERT_NO_FATAL_FAILURE (downloadLowEndFromTheMenu (program, main, video));

    const auto videoArea = getWindowArea (video).withTrimmedBottom (80);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return showsAPicture (captureDisplayArea (videoArea)); }, 10000))
        << "the launch video shows no picture";
    saveScreenshot (captureDisplay(), "course_low_end_launch_video");

    EXPECT_TRUE (pumpMessagesUntil ([&] { return lessonsOfPack (userFile, "Low End").size() == 3; }, 10000))
        << userFile.loadFileAsString();
    EXPECT_EQ (lessonsOfPack (userFile, "Low End"),
               juce::StringArray ({ "Bass Waves", "Low End Quiz", "Bass Final Challenge" }));
    // Its final challenge takes the place of Brimvale's in the count: 12 + 3 - 1.
    const auto props = juce::parseXML (userFile);
    ASSERT_NE (props, nullptr);
    EXPECT_EQ (props->getChildByName ("master")->getChildByName ("section")->getIntAttribute ("totalLessons"), 14);

    const auto videoClosed = [&] { return program.getVisibleWindows ("Low End").isEmpty(); };
    ASSERT_TRUE (clickInWindowUntil (video, kHelpVideoExitButton, videoClosed, 3000));
    saveScreenshot (captureDisplay(), "course_low_end_home");

    program.interrupt();
    EXPECT_EQ (0, program.waitForExit (5000)) << program.getLog().loadFileAsString();
}

namespace
{
/** The screen each help video explains, as the shell plays it on a screen's first use. */
const std::map<juce::String, juce::String> kHelpVideoScreens { { "Intro", "home" },   { "Details", "home" },
                                                               { "Demo", "lesson" },  { "Chal1", "lesson" },
                                                               { "Chal2", "lesson" }, { "Finish", "lesson" },
                                                               { "Quiz", "quiz" },    { "Standalone", "standalone" } };

const juce::String kWordEdges { "()\"'.,:;!?" };

/** A text as the screens' captions are compared: upper case, one space between words, no
    punctuation at its ends ("NEXT LESSON:" and "Repeat\nLesson" are "NEXT LESSON" and "REPEAT LESSON"). */
juce::String asCaption (const juce::String& text)
{
    auto words = juce::StringArray::fromTokens (text.toUpperCase(), " \n\t", "");
    words.removeEmptyStrings();
    return words.joinIntoString (" ").trimCharactersAtStart (kWordEdges).trimCharactersAtEnd (kWordEdges);
}

/** The texts a student sees on the buttons and labels under `root` that are on screen: an image
    button's by the worded picture it shows, any other button's and label's by their text. */
void addShownTexts (juce::Component& root, std::set<juce::String>& texts)
{
    static const auto pictures = readWordedPictures();

    if (! root.isShowing())
        return;

    if (auto* imageButton = dynamic_cast<juce::ImageButton*> (&root))
    {
        for (const auto& picture : pictures)
            if (samePixels (imageButton->getNormalImage(), picture.english))
                texts.insert (picture.englishCaption);
    }
    else if (auto* button = dynamic_cast<juce::Button*> (&root))
    {
        texts.insert (asCaption (button->getButtonText()));
    }
    else if (auto* label = dynamic_cast<juce::Label*> (&root))
    {
        texts.insert (asCaption (label->getText()));
    }

    for (auto* child : root.getChildren())
        addShownTexts (*child, texts);
}

void addWords (const juce::String& text, std::set<juce::String>& words)
{
    for (const auto& word : juce::StringArray::fromTokens (text, " ", ""))
        words.insert (word.trimCharactersAtStart (kWordEdges).trimCharactersAtEnd (kWordEdges));
}

/** Every word the synthesizer panel prints (captions, menu items, section titles) and every
    word of the main window's menus: a picture may name those in capitals without their being buttons. */
std::set<juce::String> panelAndMenuWords (MainWindow& window)
{
    std::set<juce::String> words;

    for (const auto& control : SynthPanelLayout::getControls())
    {
        addWords (control.captionText, words);

        for (const auto& item : control.items)
            addWords (item.text, words);
    }

    for (const auto& label : SynthPanelLayout::getFreeLabels())
        addWords (label.text, words);

    const auto menuNames = window.getMenuBarNames();

    for (int i = 0; i < menuNames.size(); ++i)
    {
        addWords (menuNames[i], words);
        const auto menu = window.getMenuForIndex (i, menuNames[i]);

        for (juce::PopupMenu::MenuItemIterator item (menu, true); item.next();)
            addWords (item.getItem().text, words);
    }

    return words;
}

/** The runs of words in capitals (two letters or more each) that a picture's text holds, split at
    punctuation: "MY PATCH and HIDDEN PATCH" holds "MY PATCH" and "HIDDEN PATCH". */
juce::StringArray capitalisedRuns (const juce::String& text)
{
    juce::StringArray runs;
    juce::String run;
    const auto endRun = [&]
    {
        if (run.isNotEmpty())
            runs.add (run);

        run.clear();
    };

    for (const auto& token : juce::StringArray::fromTokens (text, " ", ""))
    {
        const auto word = token.trimCharactersAtStart (kWordEdges).trimCharactersAtEnd (kWordEdges);
        const bool capitals = word.length() >= 2 && word == word.toUpperCase() && word != word.toLowerCase();

        if (! capitals || ! token.startsWith (word))
            endRun();

        if (capitals)
            run = run.isEmpty() ? word : run + " " + word;

        if (! token.endsWith (word))
            endRun();
    }

    endRun();
    return runs;
}

/** The buttons a narration names, in capitals: what follows "press" or "click" (the longest run of
    up to three words that is a button of the program somewhere, the first word alone otherwise;
    "click an answer" names none) and what stands between "the" and "button". */
juce::StringArray buttonsNamedInNarration (const juce::String& narration, const std::set<juce::String>& anyButton)
{
    static const juce::StringArray kDeterminers { "a", "an", "the", "its", "each", "any", "your", "this", "that" };
    constexpr int kLongestName = 3;

    juce::StringArray words;
    std::vector<bool> endsPhrase;   // the word is followed by punctuation

    for (const auto& token : juce::StringArray::fromTokens (narration, " ", ""))
    {
        const auto word = token.trimCharactersAtStart (kWordEdges).trimCharactersAtEnd (kWordEdges);
        words.add (word.toLowerCase());
        endsPhrase.push_back (! token.endsWith (word));
    }

    juce::StringArray named;

    for (int i = 0; i + 1 < words.size(); ++i)
    {
        if ((words[i] == "press" || words[i] == "click") && ! endsPhrase[(size_t) i] && ! kDeterminers.contains (words[i + 1]))
        {
            int length = 1;

            while (length < kLongestName && i + length < words.size() - 1 && ! endsPhrase[(size_t) (i + length)])
                ++length;

            while (length > 1 && anyButton.count (asCaption (words.joinIntoString (" ", i + 1, length))) == 0)
                --length;

            named.add (asCaption (words.joinIntoString (" ", i + 1, length)));
        }

        if (words[i + 1] == "button" && i > 0)
            for (int start = i; start >= juce::jmax (0, i - kLongestName); --start)
                if (words[start] == "the")
                {
                    if (start < i)
                        named.add (asCaption (words.joinIntoString (" ", start + 1, i - start)));

                    break;
                }
    }

    return named;
}

/** What a video's pictures and narration name that its screen does not show: every run of
    capitals in a slide or caption that is not a text of the screen, nor made of the panel's
    and the menus' words, and every button its narration names that the screen lacks. */
juce::StringArray findNamesNotShown (const juce::var& video, const std::set<juce::String>& screen,
                                     const std::set<juce::String>& anyButton, const std::set<juce::String>& otherWords)
{
    juce::StringArray problems;
    const auto* scenes = video.getProperty ("scenes", {}).getArray();

    if (scenes == nullptr)
        return { "no scenes" };

    for (const auto& scene : *scenes)
    {
        const auto slide = scene.getProperty ("slide", {});
        juce::StringArray pictureTexts { slide.getProperty ("title", {}).toString(),
                                         scene.getProperty ("caption", {}).toString() };

        if (const auto* lines = slide.getProperty ("lines", {}).getArray())
            for (const auto& line : *lines)
                pictureTexts.add (line.toString());

        for (const auto& text : pictureTexts)
            for (const auto& run : capitalisedRuns (text))
            {
                const auto words = juce::StringArray::fromTokens (run, " ", "");
                const bool panelOrMenu = std::all_of (words.begin(), words.end(), [&] (const juce::String& word)
                                                      { return otherWords.count (word) != 0; });

                if (screen.count (run) == 0 && ! panelOrMenu)
                    problems.add ("the picture names " + run.quoted() + ": \"" + text + "\"");
            }

        for (const auto& button : buttonsNamedInNarration (scene.getProperty ("say", {}).toString(), anyButton))
            if (screen.count (button) == 0)
                problems.add ("the narration names " + button.quoted() + ": \"" + scene.getProperty ("say", {}).toString() + "\"");
    }

    return problems;
}

/** A video source of content/ with the screen it explains. */
struct ExplainedScreen
{
    juce::File source;
    juce::var video;
    juce::String screen;
};

/** Every video of the course with the screen it explains: help videos as the shell plays them,
    launch videos the home screen, a challenge's demonstration the lesson screen, and a task's the
    screen that task itself shows (the task screen or the help-video window, offering the next
    lesson only where one follows), named "task: " and the lesson's name. */
std::vector<ExplainedScreen> videosWithTheirScreens()
{
    std::vector<ExplainedScreen> videos;
    const auto project = getProjectFolder();
    const auto outline = readOutline (getProgramResourcesFolder(), "Brimvale");

    for (const auto& source : project.getChildFile ("content/videos").findChildFiles (juce::File::findFiles, false, "*.json"))
    {
        const auto video = juce::JSON::parse (source);
        const auto name = juce::File (video.getProperty ("output", {}).toString()).getFileNameWithoutExtension();
        const auto help = kHelpVideoScreens.find (name);
        videos.push_back ({ source, video, help != kHelpVideoScreens.end() ? help->second : juce::String ("home") });
    }

    for (const auto& source : project.getChildFile ("content/lessons").findChildFiles (juce::File::findFiles, true, "*.json"))
    {
        const auto lesson = juce::JSON::parse (source);
        const auto video = lesson.getProperty ("demonstration", {});

        if (video.isVoid())
            continue;

        const auto output = video.getProperty ("output", {}).toString();
        const auto entry = std::find_if (outline.begin(), outline.end(), [&] (const CourseLesson& candidate)
                                         { return output.endsWith (candidate.demonstration.getRelativePathFrom (getProgramResourcesFolder())); });
        const auto isTask = lesson.getProperty ("type", {}).toString() == "task";
        videos.push_back ({ source, video, isTask && entry != outline.end() ? "task: " + entry->name : juce::String ("lesson") });
    }

    return videos;
}
} // namespace

// Every button a video names, in its pictures or its narration, is on the screen the video
// explains with that text, as a newcomer meets the screens in the real shell: the home
// screen, a challenge from its demonstration through START, SUBMIT and NEXT to its finish
// panel, a quiz after an answer, each task as that lesson shows it (the task screen or the
// help-video window, whose next-lesson key depends on the lesson's place in the course) and the
// standalone synthesizer. Words in capitals that the panel or the menus print are no buttons.
TEST (CourseHelpVideosJack, EveryButtonAVideoNamesIsOnTheScreenItExplains)
{
    LessonShell lessons;
    ASSERT_TRUE (lessons.start (LessonPackFixture::threePatches));

    // A newcomer of the built-in course, made by the shell's own new-user command.
    lessons.shell.script->newUsers.push_back ({ true, "Ada", false });
    lessons.shell.script->savedFiles.push_back (lessons.shell.home.getFolder().getChildFile ("Ada.syn"));
    lessons.top().handleCommand (MainWindow::newUserCommand);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return lessons.user().username == "Ada"; }, 10000));
    ASSERT_TRUE (lessons.shell.waitForHome());

    std::map<juce::String, std::set<juce::String>> shown;
    const auto look = [&] (const juce::String& screen) { addShownTexts (lessons.top(), shown[screen]); };
    look ("home");

    ASSERT_TRUE (lessons.launch ("Meet the Oscillator"));
    look ("lesson");
    ASSERT_TRUE (lessons.showChallengeView());
    look ("lesson");
    ASSERT_TRUE (lessons.clickNextAndWait());
    look ("lesson");
    lessons.submitAnswer (false);
    look ("lesson");
    ASSERT_TRUE (lessons.playToTheEnd (true));
    look ("lesson");

    ASSERT_TRUE (lessons.launch ("Quiz 1"));
    auto* quiz = dynamic_cast<QuizComponent*> (lessons.top().getCurrentModule());
    ASSERT_NE (quiz, nullptr);
    look ("quiz");
    quiz->getLetterButton (0).triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return quiz->isAnswered() && quiz->getNextButton().isShowing(); }));
    look ("quiz");

    int tasks = 0;
    for (const auto& task : readOutline (getProgramResourcesFolder(), "Brimvale"))
    {
        if (task.type != "task")
            continue;
        ++tasks;
        const auto screen = "task: " + task.name;

        if (! task.inHelpVideoWindow)
        {
            ASSERT_TRUE (lessons.launch (task.name)) << task.name;
            ASSERT_NE (lessons.task(), nullptr) << task.name;
            look (screen);
            continue;
        }

        lessons.user().goToLesson (task.name);
        lessons.top().launchCurrentLesson();
        ASSERT_TRUE (pumpMessagesUntil ([&] { auto* window = lessons.top().getHelpVideoWindow();
                                              return window != nullptr && window->getContentComponent() != nullptr
                                                     && window->getContentComponent()->isShowing(); }, 10000)) << task.name;
        addShownTexts (*lessons.top().getHelpVideoWindow()->getContentComponent(), shown[screen]);
        lessons.top().getHelpVideoWindow()->closeButtonPressed();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return lessons.top().getHelpVideoWindow() == nullptr; }, 10000)) << task.name;
    }
    EXPECT_EQ (tasks, 2) << "both of the course's tasks, one of them in the help-video window";

    lessons.shell.window->getCommandManager().invokeDirectly (MainWindow::launchSynthCommand, false);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return lessons.top().getModuleKind() == ScreenKind::standalone && lessons.top().isScreenShown(); },
                                    20000));
    look ("standalone");

    EXPECT_TRUE (shown["lesson"].count ("SUBMIT") && shown["lesson"].count ("REPEAT LESSON")) << "the walk saw the challenge";

    std::set<juce::String> anyButton;
    for (const auto& [screen, texts] : shown)
        anyButton.insert (texts.begin(), texts.end());
    for (const auto& picture : readWordedPictures())
        anyButton.insert (picture.englishCaption);

    const auto otherWords = panelAndMenuWords (*lessons.shell.window);
    const auto videos = videosWithTheirScreens();
    EXPECT_EQ (videos.size(), 21u);

    for (const auto& video : videos)
        for (const auto& problem : findNamesNotShown (video.video, shown[video.screen], anyButton, otherWords))
            ADD_FAILURE() << video.source.getRelativePathFrom (getProjectFolder()) << " explains the " << video.screen << " screen, and " << problem;
}

namespace
{
// Where things are in the main window with the table of contents shown (window coordinates).
const juce::Point<int> kLessonPackBox { 160, 34 };
const juce::Rectangle<int> kStartLessonButton { 584, 427, 147, 64 };
const juce::Rectangle<int> kQuizFinishNextButton { 608, 338, 107, 71 };  // on the finish panel of a quiz passed
const juce::Rectangle<int> kQuizNextButton { 618, 575, 85, 44 };
constexpr int kFirstTreeRowTop = 53;
constexpr int kTreeRowHeight = 25;
constexpr int kGoButtonX = 40;
constexpr int kTreeRowNameX = 54;
constexpr int kTreeRowNameWidth = 190;

/** Where the table of contents' row `row` (0 at its top) shows its name. */
juce::Rectangle<int> treeRowName (int row)
{
    return { kTreeRowNameX, kFirstTreeRowTop + row * kTreeRowHeight, kTreeRowNameWidth, kTreeRowHeight };
}

/** A point on the GO button of the row `row`. */
juce::Point<int> goButtonOfRow (int row) { return { kGoButtonX, treeRowName (row).getCentreY() }; }

/** Whether an area of `window` (window coordinates) shows one of the program's blue buttons, where
    the screens around them are black or grey. */
bool showsBlueButton (const juce::String& window, juce::Rectangle<int> area)
{
    const auto image = captureDisplayArea (area + getWindowArea (window).getPosition());

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt (x, y);
                pixel.getFloatBlue() > 0.55f && pixel.getFloatBlue() - pixel.getFloatRed() > 0.25f)
                return true;

    return false;
}

/** Changes the lessons of the user file, by name. */
void changeLessons (const juce::File& userFile,
                    const std::function<void (const juce::String& name, juce::XmlElement&)>& change)
{
    auto props = juce::parseXML (userFile);
    ASSERT_NE (props, nullptr);
    for (auto* section : props->getChildByName ("master")->getChildIterator())
        for (auto* level : section->getChildIterator())
            for (auto* lesson : level->getChildIterator())
                change (lesson->getStringAttribute ("name"), *lesson);
    ASSERT_TRUE (props->writeTo (userFile));
}

/** An attribute of the user file as the program last wrote it: of the lesson `lessonName`, or of the
    user's own record when no lesson is named. */
juce::String userAttribute (const juce::File& userFile, const juce::String& lessonName, const juce::String& attribute)
{
    auto props = juce::parseXML (userFile);
    if (props == nullptr)
        return {};
    if (lessonName.isEmpty())
        return props->getStringAttribute (attribute);
    auto* lesson = findLessonElement (*props, lessonName);
    return lesson != nullptr ? lesson->getStringAttribute (attribute) : juce::String();
}

/** The alert the program shows, or an empty string: a window of the alert's size. */
juce::String findAlert (const RealProgram& program)
{
    for (const auto& window : program.getVisibleWindows())
        if (getWindowArea (window).getWidth() == MyAlertComponent::kWidth
            && getWindowArea (window).getHeight() == MyAlertComponent::kHeight)
            return window;
    return {};
}

/** Whether the program shows one of its alerts. */
bool showsAnAlert (const RealProgram& program)
{
    return findAlert (program).isNotEmpty();
}

/** Presses a key until `happened` holds, at most three times: a key that comes while a screen is
    still being prepared goes unseen, and a person would press again. */
bool pressKeyUntil (const juce::String& key, const std::function<bool()>& happened)
{
    for (int attempt = 0; attempt < 3; ++attempt)
        if (pressKeysOnDisplay ({ key }, 0) && pumpMessagesUntil (happened, 3000))
            return true;

    return false;
}

/** Answers every question of the quiz on screen with its letter key (the right answers, as the
    installed quiz file gives them), clicking NEXT after each, until the finish panel shows its
    NEXT LESSON. */
void answerQuizRight (const juce::String& mainWindow, const juce::File& quizFile)
{
    const auto quiz = juce::parseXML (quizFile);
    ASSERT_NE (quiz, nullptr) << quizFile.getFullPathName();

    juce::StringArray answers;
    for (auto* question : quiz->getChildWithTagNameIterator ("question"))
        answers.add (question->getStringAttribute ("answer"));

    for (int i = 0; i < answers.size(); ++i)
    {
        const auto& answer = answers[i];
        ASSERT_TRUE (pressKeyUntil (answer, [&] { return showsBlueButton (mainWindow, kQuizNextButton); }))
            << "answer " << answer << " showed no NEXT";

        const bool last = i == answers.size() - 1;
        const auto nextShown = [&]
        {
            return last ? showsBlueButton (mainWindow, kQuizFinishNextButton)
                        : ! showsBlueButton (mainWindow, kQuizNextButton);
        };
        ASSERT_TRUE (clickInWindowUntil (mainWindow, kQuizNextButton.getCentre(), nextShown, 3000))
            << (last ? "no finish panel with NEXT LESSON after answer " : "NEXT after answer ") << answer;
    }
}
} // namespace

// Low End installs its lessons among Brimvale's. Once it is downloaded, every lesson opens in
// either pack's view and from every place that opens one: in Low End's view a built-in task from
// the table of contents, from a quiz's finish panel and from the home screen's START LESSON, and
// in Brimvale's view a quiz of Low End.
TEST_F (CourseLowEndRealInput, AfterTheDownloadEveryLessonOpensInEitherPacksView)
{
    // Ada has passed the first two levels up to their tasks, and sees the table of contents.
    const juce::StringArray passed { "Meet the Oscillator", "Waveforms by Ear", "Quiz 1",
                                     "Cutoff and Resonance", "The Filter Envelope", "Quiz 2" };
    ASSERT_NO_FATAL_FAILURE (changeLessons (userFile, [&] (const juce::String& name, juce::XmlElement& lesson)
    {
        if (passed.contains (name))
        {
            lesson.setAttribute ("finished", "true");
            lesson.setAttribute ("score", 3);
        }
        if (passed.contains (name) || name.startsWith ("On Your Own"))
            lesson.setAttribute ("ul", "true");
    }));
    {
        auto props = juce::parseXML (userFile);
        ASSERT_NE (props, nullptr);
        props->setAttribute ("sidebarIsVisible", "true");
        ASSERT_TRUE (props->writeTo (userFile));
    }
    ASSERT_NO_FATAL_FAILURE (offerLowEnd());

    const auto quizFile =
        remover.resources.getChildFile ("Challenges/Brimvale/02 Shaping Brightness/05 Low End Quiz/Index.xml");
    const auto log = [] (const RealProgram& program) { return program.getLog().loadFileAsString(); };
    const auto waitForHomeScreen = [] (const juce::String& main)
    {
        return pumpMessagesUntil ([&] { return showsBlueButton (main, kStartLessonButton); }, 10000);
    };
    // Clicks a closed level's row until its lessons show below it, down to the row `lessonRow`.
    const auto openLevel = [] (const juce::String& main, int levelRow, int lessonRow)
    {
        const auto rowArea = treeRowName (lessonRow) + getWindowArea (main).getPosition();
        const auto before = captureDisplayArea (rowArea);
        return clickInWindowUntil (main, treeRowName (levelRow).getCentre(),
                                   [&] { return ! samePixels (captureDisplayArea (rowArea), before); }, 3000);
    };
    // Once the home screen shows, clicks GO on the row `row` until it has given way to the lesson. A
    // window just closed over the home screen leaves its picture there until the main window has
    // drawn what it uncovered, and that picture shows no START LESSON either.
    const auto goFromHome = [&] (const juce::String& main, int row)
    {
        const auto homeGone = [&] { return ! showsBlueButton (main, kStartLessonButton); };
        return waitForHomeScreen (main) && clickInWindowUntil (main, goButtonOfRow (row), homeGone, 3000);
    };
    // Clicks until the help-video player shows level 2's task (it shows no task screen), then closes it.
    const auto levelTwoTaskPlaysAfterClicking = [&] (RealProgram& program, const juce::String& main,
                                                     juce::Point<int> point)
    {
        const auto shown = [&] { return program.hasVisibleWindowNamed ("On Your Own 2") || showsAnAlert (program); };
        ASSERT_TRUE (clickInWindowUntil (main, point, shown, 5000)) << log (program);
        ASSERT_FALSE (showsAnAlert (program)) << "an alert instead of the task";
        const auto player = program.waitForWindowTitled ("On Your Own 2", 5000);
        ASSERT_TRUE (player.isNotEmpty());
        ASSERT_TRUE (clickInWindowUntil (player, kHelpVideoExitButton,
                                         [&] { return ! program.hasVisibleWindowNamed ("On Your Own 2"); }, 3000));
    };

    {
        RealProgram program (home.getFolder());
        juce::String main, video;
        ASSERT_NO_FATAL_FAILURE (downloadLowEndFromTheMenu (program, main, video));
        const auto videoClosed = [&] { return ! program.hasVisibleWindowNamed ("Low End"); };
        ASSERT_TRUE (clickInWindowUntil (video, kHelpVideoExitButton, videoClosed, 3000));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return userAttribute (userFile, {}, "currentSection") == "Low End"; }));
        ASSERT_TRUE (waitForHomeScreen (main)) << log (program);

        // Low End's view: level 1 is open (rows 1 to 5, Bass Waves third); level 2 below it.
        constexpr int kLevelTwoRow = 6, kLowEndQuizRow = 10, kLevelTwoTaskRow = 11;
        ASSERT_TRUE (openLevel (main, kLevelTwoRow, kLevelTwoTaskRow));
        saveScreenshot (captureDisplay(), "course_low_end_view");

        // The table of contents' GO on level 2's task.
        ASSERT_NO_FATAL_FAILURE (levelTwoTaskPlaysAfterClicking (program, main, goButtonOfRow (kLevelTwoTaskRow)));

        // Low End's quiz, answered; NEXT on its finish panel opens the task that follows it.
        ASSERT_TRUE (goFromHome (main, kLowEndQuizRow));
        ASSERT_NO_FATAL_FAILURE (answerQuizRight (main, quizFile));
        saveScreenshot (captureDisplay(), "course_low_end_quiz_finished");
        ASSERT_NO_FATAL_FAILURE (levelTwoTaskPlaysAfterClicking (program, main, kQuizFinishNextButton.getCentre()));

        program.interrupt();
        EXPECT_EQ (0, program.waitForExit (5000)) << log (program);
    }

    // Ada has since passed Bass Waves: the home screen offers level 1's task.
    ASSERT_NO_FATAL_FAILURE (changeLessons (userFile, [] (const juce::String& name, juce::XmlElement& lesson)
    {
        if (name == "Bass Waves")
        {
            lesson.setAttribute ("finished", "true");
            lesson.setAttribute ("score", 1);
        }
    }));

    {
        RealProgram program (home.getFolder());
        const auto main = program.waitForWindowTitled ("Vornix", kProgramWindowTimeoutMs);
        ASSERT_TRUE (main.isNotEmpty()) << log (program);
        ASSERT_TRUE (waitForHomeScreen (main)) << log (program);

        const auto taskShown = [&]
        { return userAttribute (userFile, "On Your Own 1", "finished") == "true" || showsAnAlert (program); };
        ASSERT_TRUE (clickInWindowUntil (main, kStartLessonButton.getCentre(), taskShown, 5000)) << log (program);
        EXPECT_FALSE (showsAnAlert (program)) << "an alert instead of the task";
        saveScreenshot (captureDisplay(), "course_low_end_task_from_home");

        // Brimvale's view, the first entry of the lesson-pack box; its first open level is level 3,
        // the first with a lesson left to do.
        const auto menuShown = [&] { return program.getVisibleWindows().size() >= 2; };
        ASSERT_TRUE (clickInWindowUntil (main, kLessonPackBox, menuShown, 3000));
        ASSERT_TRUE (pressKeysOnDisplay ({ "Down", "Return" }, 120));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return userAttribute (userFile, {}, "currentSection") == "Brimvale"; }));
        ASSERT_TRUE (waitForHomeScreen (main)) << log (program);

        constexpr int kLevelTwoRow = 1, kLowEndQuizRow = 5;
        ASSERT_TRUE (openLevel (main, kLevelTwoRow, kLowEndQuizRow));
        saveScreenshot (captureDisplay(), "course_brimvale_view");

        // Low End's quiz there, answered to its finish panel, whose NEXT opens level 2's task.
        ASSERT_TRUE (goFromHome (main, kLowEndQuizRow));
        ASSERT_NO_FATAL_FAILURE (answerQuizRight (main, quizFile));
        ASSERT_NO_FATAL_FAILURE (levelTwoTaskPlaysAfterClicking (program, main, kQuizFinishNextButton.getCentre()));

        program.interrupt();
        EXPECT_EQ (0, program.waitForExit (5000)) << log (program);
    }
}

namespace
{
/** Where a one-button alert's button is, in its window. */
const juce::Point<int> kAlertButton { 269 + 28, 136 + 16 };
} // namespace

// Ada downloads Low End and, on it, removes it in the download window; the program is killed before
// the window closes (a crash, say). The next start opens Brimvale's course (its 12 lessons) before
// the main window shows, with no alert before it (never "has not been downloaded yet" on a black
// screen), and tells once, over the main window, that Low End is removed; the start after it says
// nothing.
TEST_F (CourseLowEndRealInput, AKillAfterRemoveLeavesTheNextStartOnBrimvaleToldOnlyThatLowEndIsRemoved)
{
    ASSERT_NO_FATAL_FAILURE (offerLowEnd());
    const auto log = [] (const RealProgram& program) { return program.getLog().loadFileAsString(); };
    const auto totalLessons = [this] {
        const auto props = juce::parseXML (userFile);
        const auto* section = props != nullptr ? props->getChildByName ("master")->getChildByName ("section") : nullptr;
        return section != nullptr ? section->getIntAttribute ("totalLessons") : -1;
    };

    {
        RealProgram program (home.getFolder());
        juce::String main, video;
        ASSERT_NO_FATAL_FAILURE (downloadLowEndFromTheMenu (program, main, video));
        ASSERT_TRUE (clickInWindowUntil (video, kHelpVideoExitButton, [&] { return ! program.hasVisibleWindowNamed ("Low End"); }, 3000));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return userAttribute (userFile, {}, "currentSection") == "Low End"; }));

        const auto downloads = openDownloadWindowFromTheMenu (program, main);
        ASSERT_TRUE (downloads.isNotEmpty()) << log (program);
        const auto removed = [&] { return ! DownloadRecord (remover.record).hasItem ("Low End"); };
        ASSERT_TRUE (clickInWindowUntil (downloads, kFirstRowPrimaryButton, removed, 5000)) << log (program);
        juce::Thread::sleep (600); // the row shows DOWNLOAD again
        saveScreenshot (captureDisplay(), "course_low_end_removed_before_a_kill");

        ::kill (program.pid, SIGKILL);
        program.waitForExit (5000);
        EXPECT_EQ (userAttribute (userFile, {}, "currentSection"), "Low End") << "the window never closed";
    }

    {
        RealProgram program (home.getFolder());
        juce::String main;
        bool alertBeforeTheMainWindow = false;
        ASSERT_TRUE (pumpMessagesUntil ([&] {
            // The alert is looked for first: one that shows once the main window does may come
            // between the two looks, and must not be taken for one before it.
            const bool alertShown = findAlert (program).isNotEmpty();
            main = program.getVisibleWindows ("Vornix")[0];
            alertBeforeTheMainWindow = alertShown && main.isEmpty();
            return main.isNotEmpty() || alertBeforeTheMainWindow || ! program.isRunning();
        }, kProgramWindowTimeoutMs)) << log (program);
        if (alertBeforeTheMainWindow)
            saveScreenshot (captureDisplay(), "course_start_after_low_end_removed_alert_before_the_window");
        ASSERT_FALSE (alertBeforeTheMainWindow) << "an alert before the main window";

        ASSERT_TRUE (pumpMessagesUntil ([&] { return findAlert (program).isNotEmpty(); }, 10000)) << "Low End is removed";
        juce::Thread::sleep (500);
        saveScreenshot (captureDisplay(), "course_start_after_low_end_removed");
        EXPECT_EQ (userAttribute (userFile, {}, "currentSection"), "Brimvale");
        EXPECT_EQ (totalLessons(), 12);

        const auto alert = findAlert (program);
        ASSERT_TRUE (clickInWindowUntil (alert, kAlertButton, [&] { return findAlert (program).isEmpty(); }, 3000));
        juce::Thread::sleep (1000);
        EXPECT_TRUE (findAlert (program).isEmpty()) << "told once";
        program.interrupt();
        EXPECT_EQ (0, program.waitForExit (5000)) << log (program);
    }

    {
        RealProgram program (home.getFolder());
        ASSERT_TRUE (program.waitForWindowTitled ("Vornix", kProgramWindowTimeoutMs).isNotEmpty()) << log (program);
        juce::Thread::sleep (2000);
        EXPECT_TRUE (findAlert (program).isEmpty()) << "the next start says nothing";
        EXPECT_EQ (userAttribute (userFile, {}, "currentSection"), "Brimvale");
        program.interrupt();
        EXPECT_EQ (0, program.waitForExit (5000)) << log (program);
    }
}
