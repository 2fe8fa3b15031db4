/*
 * Records the latest note-on velocity and, when velocity colouring is on, a per-note key colour,
 * all held in atomics.
 */
#include "controls/KeyboardNoteTracker.h"

#include <cmath>

KeyboardNoteTracker::KeyboardNoteTracker()
{
    // Fills every key with the default colour before any note arrives.
    resetKeyColours();
}

void KeyboardNoteTracker::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float velocity)
{
    // A non-finite velocity counts as full velocity.
    const auto clamped = std::isfinite (velocity) ? juce::jlimit (0.0f, 1.0f, velocity) : 1.0f;
    latestVelocity.store (clamped);
    latestVelocitySeen.store (true);

    if (velocityColours.load() && midiNoteNumber >= 0 && midiNoteNumber < kNoteCount)
    {
        // Blue for full velocity fading to white for none.
        const auto shade = std::isfinite (velocity) ? (juce::uint32) (juce::int64) ((1.0f - juce::jlimit (-1.0e6f, 1.0e6f, velocity)) * 255.0f) & 0xffu
                                                    : 0u;
        // Velocity 1 gives shade 0, which is 0xff0000ff (blue). Velocity 0.5 gives 127, which is
        // 0xff7f7fff. Velocity 0 gives 255, which is white. A colour stays after note-off until
        // resetKeyColours.
        keyColours[(size_t) midiNoteNumber].store (0xff0000ffu | (shade << 16) | (shade << 8));
    }
}

juce::Colour KeyboardNoteTracker::getKeyColour (int midiNoteNumber) const noexcept
{
    if (midiNoteNumber < 0 || midiNoteNumber >= kNoteCount)
        return juce::Colour (kDefaultKeyColour);

    return juce::Colour (keyColours[(size_t) midiNoteNumber].load());
}

void KeyboardNoteTracker::resetKeyColours() noexcept
{
    for (auto& colour : keyColours)
        colour.store (kDefaultKeyColour);
}
