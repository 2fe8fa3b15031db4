#include "engine/ClipEvents.h"

#include <array>

namespace
{
    constexpr int kChannels = 16;
    constexpr int kNotes = 128;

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
    void appendWithNoteOffs (const juce::MidiMessageSequence& source, juce::MidiMessageSequence& destination,
                             const std::function<double (double)>& toSeconds)
    {
        PerKey<bool> sounding {};

        for (const auto* holder : source)
        {
            auto message = holder->message;
            message.setTimeStamp (toSeconds (message.getTimeStamp()));

            if (message.isNoteOn())
            {
                const int key = keyOf (message);

                if (sounding[(size_t) key])
                    destination.addEvent (juce::MidiMessage::noteOff (message.getChannel(), message.getNoteNumber())
                                              .withTimeStamp (message.getTimeStamp()));

                sounding[(size_t) key] = true;
            }
            else if (message.isNoteOff())
            {
                sounding[(size_t) keyOf (message)] = false;
            }

            // Events arrive in time order, so each append finds its place at the end at once.
            destination.addEvent (std::move (message));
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
