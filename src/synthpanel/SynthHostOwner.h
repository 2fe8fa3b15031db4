#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include "synthpanel/MidiControllerAssignments.h"

#include <memory>

/*  What a synth host needs from the shell it plays in: the audio device manager
    and the mixer its source joins, the names of the MIDI inputs to connect, and
    the header's status line for short messages, and the program's MIDI controller
    assignments for its panel. Message thread only.
*/
class SynthHostOwner
{
public:
    virtual ~SynthHostOwner() = default;

    virtual juce::AudioDeviceManager& getDeviceManager() = 0;
    virtual juce::MixerAudioSource& getMixer() = 0;
    /** The MIDI inputs the user chose, by device name. */
    virtual juce::StringArray getMidiInputNames() = 0;
    /** Shows a short message in the status line (hiding the star row) until restored. */
    virtual void showTemporaryStatusText (const juce::String& text) = 0;
    virtual void restoreStandingStatus() = 0;
    /** The program's MIDI controller assignments, for the host's panel. */
    virtual std::unique_ptr<MidiControllerAssignments> createMidiAssignments() = 0;
};
