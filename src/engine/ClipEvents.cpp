#include "engine/ClipEvents.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace
{
    constexpr int kChannels = 16;
    // A note number is the message's whole second byte: a malformed file can carry one over 127.
    constexpr int kNotes = 256;

    /** One entry per MIDI channel and key. */
    template <typename Value>
    using PerKey = std::array<Value, (size_t) (kChannels * kNotes)>;

    // The framework's own tests of a note message, written here where the compiler can inline
    // them: every pass below runs them on each event of a clip, and a song has tens of thousands.
    constexpr juce::uint8 kNoteOff = 0x80, kNoteOn = 0x90;

    juce::uint8 kindOf (const juce::MidiMessage& message) noexcept { return message.getRawData()[0] & 0xf0; }

    bool isNoteOn (const juce::MidiMessage& message) noexcept
    {
        return kindOf (message) == kNoteOn && message.getRawData()[2] != 0;
    }

    /** A note-off, or a note-on of velocity 0, which means the same. */
    bool isNoteOff (const juce::MidiMessage& message) noexcept
    {
        const auto kind = kindOf (message);
        return kind == kNoteOff || (kind == kNoteOn && message.getRawData()[2] == 0);
    }

    /** Only for a note-on or note-off, whose status byte holds its channel. */
    int keyOf (const juce::MidiMessage& message) noexcept
    {
        const auto* bytes = message.getRawData();
        return (bytes[0] & 0x0f) * kNotes + bytes[1];
    }
}

namespace ClipEvents
{
    namespace
    {
        /** Which keys sound, event by event. */
        class SoundingKeys
        {
        public:
            bool sounds (const juce::MidiMessage& message) const noexcept { return sounding[(size_t) keyOf (message)]; }

            /** Follows one event; true for a note-on of a key that already sounds. */
            bool strikesASoundingKey (const juce::MidiMessage& message) noexcept
            {
                if (isNoteOn (message))
                    return std::exchange (sounding[(size_t) keyOf (message)], true);

                if (isNoteOff (message))
                    sounding[(size_t) keyOf (message)] = false;

                return false;
            }

        private:
            PerKey<bool> sounding {};
        };
    }

    void releaseSoundingKeysFirst (juce::MidiMessageSequence& sequence)
    {
        using Holder = juce::MidiMessageSequence::MidiEventHolder;

        SoundingKeys keys;
        // The run in which a key's ending note-off was found; one found per key and run.
        PerKey<int> endedInRun;
        endedInRun.fill (-1);
        std::vector<Holder*> later;
        auto** events = sequence.begin();
        const int count = sequence.getNumEvents();

        for (int start = 0, run = 0; start < count; ++run)
        {
            const double time = events[start]->message.getTimeStamp();
            int end = start + 1;

            while (end < count && events[end]->message.getTimeStamp() == time)
                ++end;

            if (end - start > 1)
            {
                // Ending note-offs are moved to the front, the rest follow in their order.
                later.clear();
                int front = start;

                for (int i = start; i < end; ++i)
                {
                    const auto& message = events[i]->message;
                    const bool ends = isNoteOff (message) && keys.sounds (message)
                                   && std::exchange (endedInRun[(size_t) keyOf (message)], run) != run;

                    if (ends)
                        events[front++] = events[i];
                    else
                        later.push_back (events[i]);
                }

                std::copy (later.begin(), later.end(), events + front);
            }

            for (int i = start; i < end; ++i)
                keys.strikesASoundingKey (events[i]->message);

            start = end;
        }
    }

    bool needsNoteOffs (const juce::MidiMessageSequence& sequence) noexcept
    {
        SoundingKeys keys;

        for (const auto* holder : sequence)
            if (keys.strikesASoundingKey (holder->message))
                return true;

        return false;
    }

    void appendWithNoteOffs (const juce::MidiMessageSequence& source, juce::MidiMessageSequence& destination)
    {
        SoundingKeys keys;

        for (const auto* holder : source)
        {
            const auto& message = holder->message;

            if (keys.strikesASoundingKey (message))
                destination.addEvent (juce::MidiMessage::noteOff (message.getChannel(), message.getNoteNumber())
                                          .withTimeStamp (message.getTimeStamp()));

            // Events arrive in time order, so each append finds its place at the end at once.
            destination.addEvent (message);
        }
    }

    void linkNoteOffs (const juce::MidiMessageSequence& sequence) noexcept
    {
        PerKey<juce::MidiMessageSequence::MidiEventHolder*> openNoteOn {};

        for (auto* holder : sequence)
        {
            const auto& message = holder->message;

            if (isNoteOn (message))
            {
                holder->noteOffObject = nullptr;
                openNoteOn[(size_t) keyOf (message)] = holder;
            }
            else if (isNoteOff (message))
            {
                auto& open = openNoteOn[(size_t) keyOf (message)];

                if (open != nullptr)
                    open->noteOffObject = holder;

                open = nullptr;
            }
        }
    }

    juce::MidiMessageSequence& trackOf (juce::MidiFile& file, int index) noexcept
    {
        return *const_cast<juce::MidiMessageSequence*> (file.getTrack (index));
    }

    bool areTimesWithin (const juce::MidiMessageSequence& sequence, double maximumSeconds) noexcept
    {
        for (const auto* holder : sequence)
        {
            const double time = holder->message.getTimeStamp();

            if (! (time >= 0.0 && time <= maximumSeconds))
                return false;
        }

        return true;
    }
}
