#include "lessons/MidiClip.h"

#include "engine/ClipEvents.h"
#include "platform/XmlReader.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
    /** A file's tick-to-seconds map, walked forward once per track (the events of a track are in
        time order), so converting a clip costs one pass instead of a pass over the tempo map per
        event. Tempo and time-signature events of every track are its break points in the order
        and with the arithmetic of the framework's own conversion, so times come out the same. */
    class TickClock
    {
    public:
        explicit TickClock (const juce::MidiFile& file) : timeFormat (file.getTimeFormat())
        {
            for (auto isBreakPoint : { &juce::MidiMessage::isTempoMetaEvent, &juce::MidiMessage::isTimeSignatureMetaEvent })
                for (int t = 0; t < file.getNumTracks(); ++t)
                    for (const auto* holder : *file.getTrack (t))
                        if ((holder->message.*isBreakPoint)())
                            breakPoints.push_back ({ holder->message.getTimeStamp(), holder->message.isTempoMetaEvent(),
                                                     holder->message.getTempoSecondsPerQuarterNote() });

            std::stable_sort (breakPoints.begin(), breakPoints.end(),
                              [] (const BreakPoint& a, const BreakPoint& b) { return a.tick < b.tick; });
            rewind();
        }

        /** False for a time format that gives no duration to a tick. */
        bool isUsable() const noexcept
        {
            return timeFormat > 0 ? (timeFormat & 0x7fff) != 0 : timeFormat < 0 && getSmpteTicksPerSecond() != 0;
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

        int getSmpteTicksPerSecond() const noexcept { return -(timeFormat >> 8) * (timeFormat & 0xff); }

        short timeFormat;
        std::vector<BreakPoint> breakPoints;
        size_t next = 0;
        double tickLength = 0.0, secondsBefore = 0.0, lastTick = 0.0, secondsPerTick = 0.0;
    };

    /** MidiFile::addTrack copies every event of the track; adding an empty one and swapping the
        events in moves them instead. */
    void moveTrackInto (juce::MidiFile& file, juce::MidiMessageSequence& track)
    {
        file.addTrack (juce::MidiMessageSequence());
        ClipEvents::trackOf (file, file.getNumTracks() - 1).swapWith (track);
    }

    void copyTimeFormat (const juce::MidiFile& from, juce::MidiFile& to)
    {
        const short timeFormat = from.getTimeFormat();

        if (timeFormat > 0)
            to.setTicksPerQuarterNote (timeFormat);
        else
            to.setSmpteTimeFormat (-(timeFormat >> 8), timeFormat & 0xff);
    }
}

bool readMidiFile (const juce::File& file, juce::MidiFile& midi)
{
    juce::MemoryBlock contents;
    juce::String error;
    if (! readRegularFile (file, kMaximumMidiClipBytes, contents, error))
    {
        juce::Logger::writeToLog (error);
        return false;
    }

    // Read without the framework's note pairing and converted here: both are linear this way, and a
    // file whose keys are all released before being struck again is used as read, without a copy.
    juce::MidiFile inTicks;
    juce::MemoryInputStream stream (contents, false);
    if (! inTicks.readFrom (stream, false))
        return false;

    TickClock clock (inTicks);
    if (! clock.isUsable())
    {
        juce::Logger::writeToLog ("The MIDI file " + file.getFullPathName() + " gives its ticks no length.");
        return false;
    }

    // The file's own events take their times in seconds, in place.
    for (int t = 0; t < inTicks.getNumTracks(); ++t)
    {
        clock.rewind();

        for (auto* holder : *inTicks.getTrack (t))
            holder->message.setTimeStamp (clock.toSeconds (holder->message.getTimeStamp()));

        if (! ClipEvents::areTimesWithin (*inTicks.getTrack (t), std::numeric_limits<double>::max()))
        {
            juce::Logger::writeToLog ("The MIDI file " + file.getFullPathName() + " has an event at no valid time.");
            return false;
        }
    }

    bool needsNoteOffs = false;

    for (int t = 0; t < inTicks.getNumTracks() && ! needsNoteOffs; ++t)
        needsNoteOffs = ClipEvents::needsNoteOffs (*inTicks.getTrack (t));

    if (! needsNoteOffs)
    {
        midi = std::move (inTicks);
    }
    else
    {
        midi.clear();
        copyTimeFormat (inTicks, midi);

        for (int t = 0; t < inTicks.getNumTracks(); ++t)
        {
            juce::MidiMessageSequence withNoteOffs;
            ClipEvents::appendWithNoteOffs (*inTicks.getTrack (t), withNoteOffs);
            moveTrackInto (midi, withNoteOffs);
        }
    }

    for (int t = 0; t < midi.getNumTracks(); ++t)
        ClipEvents::linkNoteOffs (*midi.getTrack (t));

    return true;
}

bool readMidiClip (const juce::File& file, juce::MidiFile& clip)
{
    return readMidiFile (file, clip) && clip.getNumTracks() > 0 && clip.getTrack (0)->getNumEvents() > 0;
}
