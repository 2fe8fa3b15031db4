#include "engine/ClipEvents.h"

#include <array>
#include <utility>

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
