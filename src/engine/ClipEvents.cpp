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

    int keyOf (const juce::MidiMessage& message) noexcept
    {
        return (message.getChannel() - 1) * kNotes + message.getNoteNumber();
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
                if (message.isNoteOn())
                    return std::exchange (sounding[(size_t) keyOf (message)], true);

                if (message.isNoteOff())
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
                    const bool ends = message.isNoteOff() && keys.sounds (message)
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

            if (message.isNoteOn())
            {
                holder->noteOffObject = nullptr;
                openNoteOn[(size_t) keyOf (message)] = holder;
            }
            else if (message.isNoteOff())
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
