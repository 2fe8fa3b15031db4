#include "lessons/MidiClip.h"

#include "engine/ClipEvents.h"
#include "lessons/MidiFileChunks.h"
#include "platform/XmlReader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    using TrackEvents = std::vector<juce::MidiMessage>;

    /** The framework's test, inline: it runs on every event of a file, twice. */
    bool isMetaEvent (const juce::MidiMessage& message) noexcept
    {
        return message.getRawDataSize() > 1 && message.getRawData()[0] == 0xff;
    }

    /** A file's tick-to-seconds map, walked forward once per track (the events of a track are in
        time order), so converting a clip costs one pass instead of a pass over the tempo map per
        event. Tempo and time-signature events of every track are its break points in the order
        and with the arithmetic of the framework's own conversion, so times come out the same;
        only SMPTE time written at 29 frames runs at the 29.97 frames that it means. */
    class TickClock
    {
    public:
        TickClock (const std::vector<TrackEvents>& tracks, short fileTimeFormat) : timeFormat (fileTimeFormat)
        {
            for (auto isBreakPoint : { &juce::MidiMessage::isTempoMetaEvent, &juce::MidiMessage::isTimeSignatureMetaEvent })
                for (const auto& track : tracks)
                    for (const auto& message : track)
                        if (isMetaEvent (message) && (message.*isBreakPoint)())
                            breakPoints.push_back ({ message.getTimeStamp(), message.isTempoMetaEvent(),
                                                     message.getTempoSecondsPerQuarterNote() });

            std::stable_sort (breakPoints.begin(), breakPoints.end(),
                              [] (const BreakPoint& a, const BreakPoint& b) { return a.tick < b.tick; });
            rewind();
        }

        /** False for a time format that gives no duration to a tick. */
        bool isUsable() const noexcept
        {
            return timeFormat > 0 ? (timeFormat & 0x7fff) != 0 : timeFormat < 0 && getSmpteTicksPerSecond() != 0.0;
        }

        void rewind() noexcept
        {
            next = 0;
            secondsBefore = lastTick = 0.0;
            tickLength = timeFormat > 0 ? 1.0 / (timeFormat & 0x7fff) : 0.0;
            secondsPerTick = 0.5 * tickLength;
        }

        /** Seconds at `tick`; ticks must not decrease between rewinds. */
        double toSeconds (double tick) noexcept
        {
            if (timeFormat < 0)
                return tick / getSmpteTicksPerSecond();

            while (next < breakPoints.size() && breakPoints[next].tick < tick)
            {
                const double at = breakPoints[next].tick;
                secondsBefore += (at - lastTick) * secondsPerTick;
                lastTick = at;

                for (; next < breakPoints.size() && breakPoints[next].tick == at; ++next)
                    if (breakPoints[next].isTempo)
                        secondsPerTick = tickLength * breakPoints[next].secondsPerQuarterNote;
            }

            return secondsBefore + (tick - lastTick) * secondsPerTick;
        }

    private:
        struct BreakPoint
        {
            double tick;
            bool isTempo;
            double secondsPerQuarterNote;
        };

        /** Frames a second times ticks a frame. The frame rate written 29 is 30 frames of drop-frame
            time code, which run at 30000 / 1001 (29.97) a second. */
        double getSmpteTicksPerSecond() const noexcept
        {
            const int framesPerSecond = -(timeFormat >> 8);
            const double frameRate = framesPerSecond == kDropFrameRate ? kDropFrameFramesPerSecond : framesPerSecond;
            return frameRate * (timeFormat & 0xff);
        }

        static constexpr int kDropFrameRate = 29;
        static constexpr double kDropFrameFramesPerSecond = 30000.0 / 1001.0;

        short timeFormat;
        std::vector<BreakPoint> breakPoints;
        size_t next = 0;
        double tickLength = 0.0, secondsBefore = 0.0, lastTick = 0.0, secondsPerTick = 0.0;
    };

    /** Ticks a quarter note when positive, else SMPTE frames a second (negated) and ticks a frame. */
    void setTimeFormat (juce::MidiFile& midi, short timeFormat)
    {
        if (timeFormat > 0)
            midi.setTicksPerQuarterNote (timeFormat);
        else
            midi.setSmpteTimeFormat (-(timeFormat >> 8), timeFormat & 0xff);
    }

    bool patternHoldsANote (const TrackEvents& track) noexcept
    {
        return std::any_of (track.begin(), track.end(), [] (const juce::MidiMessage& m) { return m.isNoteOn(); });
    }

    /** A format-2 file holds independent patterns, not parts to sound together: its first
        pattern with a note is the one played. */
    void keepFirstPatternWithANote (std::vector<TrackEvents>& tracks)
    {
        const auto pattern = std::find_if (tracks.begin(), tracks.end(),
                                           [] (const TrackEvents& track) { return patternHoldsANote (track); });

        if (pattern != tracks.end() && pattern != tracks.begin())
            std::swap (tracks.front(), *pattern);

        tracks.resize (std::min (tracks.size(), (size_t) 1));
    }

    /** Every track's times from ticks to seconds on `clock`, in place; false when one comes out
        at no valid time. */
    bool convertToSeconds (std::vector<TrackEvents>& tracks, TickClock& clock)
    {
        for (auto& track : tracks)
        {
            clock.rewind();

            for (auto& message : track)
            {
                const double seconds = clock.toSeconds (message.getTimeStamp());
                if (! std::isfinite (seconds) || seconds < 0.0)
                    return false;

                message.setTimeStamp (seconds);
            }
        }

        return true;
    }

    /** All tracks as one sequence in time order: a file from a sequencer keeps its tempo map in
        one track and each part in a track of its own, and they sound together. Events of one
        time keep their track's order, lower tracks first. Each event is moved, not copied, and
        costs log(tracks). */
    juce::MidiMessageSequence mergeTracks (std::vector<TrackEvents>& tracks)
    {
        // Events are added in time order, so each lands at the end at once.
        juce::MidiMessageSequence merged;

        if (tracks.size() == 1)
        {
            for (auto& message : tracks.front())
                merged.addEvent (std::move (message));

            return merged;
        }

        struct Cursor
        {
            double time;
            size_t track;
            size_t index;
        };

        // A heap whose top is the earliest next event.
        const auto comesLater = [] (const Cursor& a, const Cursor& b)
        { return a.time != b.time ? a.time > b.time : a.track > b.track; };

        std::vector<Cursor> heap;

        for (size_t t = 0; t < tracks.size(); ++t)
            if (! tracks[t].empty())
                heap.push_back ({ tracks[t].front().getTimeStamp(), t, 0 });

        std::make_heap (heap.begin(), heap.end(), comesLater);

        while (! heap.empty())
        {
            std::pop_heap (heap.begin(), heap.end(), comesLater);
            auto& next = heap.back();
            auto& track = tracks[next.track];
            merged.addEvent (std::move (track[next.index]));

            if (++next.index < track.size())
            {
                next.time = track[next.index].getTimeStamp();
                std::push_heap (heap.begin(), heap.end(), comesLater);
            }
            else
            {
                heap.pop_back();
            }
        }

        return merged;
    }
} // namespace

bool readMidiFile (const juce::File& file, juce::MidiFile& midi)
{
    juce::MemoryBlock contents;
    juce::String error;
    if (! readRegularFile (file, kMaximumMidiClipBytes, contents, error))
    {
        juce::Logger::writeToLog (error);
        return false;
    }

    const auto refuse = [&file] (const juce::String& reason)
    {
        juce::Logger::writeToLog ("The MIDI file " + file.getFullPathName() + " " + reason + ".");
        return false;
    };

    // Read, converted, merged and paired here rather than by the framework: linear this way, each
    // event is allocated once, and the events of one tick keep the file's order.
    MidiFileChunks chunks;
    juce::String refusal;
    if (! MidiFileChunks::read (contents, chunks, refusal))
        return refuse (refusal);

    if (chunks.format == 2)
        keepFirstPatternWithANote (chunks.tracks);

    TickClock clock (chunks.tracks, chunks.timeFormat);
    if (! clock.isUsable())
        return refuse ("gives its ticks no length");

    if (! convertToSeconds (chunks.tracks, clock))
        return refuse ("has an event at no valid time");

    auto events = mergeTracks (chunks.tracks);
    ClipEvents::releaseSoundingKeysFirst (events);

    // A clip whose keys are all released before being struck again is used as read, without a copy.
    if (ClipEvents::needsNoteOffs (events))
    {
        juce::MidiMessageSequence withNoteOffs;
        ClipEvents::appendWithNoteOffs (events, withNoteOffs);
        events.swapWith (withNoteOffs);
    }

    ClipEvents::linkNoteOffs (events);

    midi.clear();
    setTimeFormat (midi, chunks.timeFormat);
    midi.addTrack (juce::MidiMessageSequence());
    ClipEvents::trackOf (midi, 0).swapWith (events);
    return true;
}

bool holdsANote (const juce::MidiFile& midi)
{
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* holder : *midi.getTrack (t))
            if (holder->message.isNoteOn())
                return true;

    return false;
}

bool readMidiClip (const juce::File& file, juce::MidiFile& clip)
{
    return readMidiFile (file, clip) && clip.getNumTracks() > 0 && clip.getTrack (0)->getNumEvents() > 0;
}
