#pragma once

#include "engine/SynthParameters.h"

#include <juce_core/juce_core.h>

/*  The running synthesizer as the panel, the preset code and the screens see it.
    Every knob turn, preset load and patch change reaches the synthesizer through
    it, and the engine calls back through it for the tempo and for wheel and
    controller moves. Its one implementation is the synth audio source.

    wheelMoved and controllerMoved run on the audio thread inside the engine's
    render and must return at once; everything else runs on the message thread.
*/
class SynthOwner
{
public:
    virtual ~SynthOwner() = default;

    /** A panel value (catalogue units) for a parameter; reaches the sound at the next stretch. */
    virtual void setParameter (int index, float value) = 0;
    virtual void applyPendingParameters() = 0;
    /** Beats per minute of the loaded MIDI sequence; 120 when none is loaded. */
    virtual double getTempo() = 0;
    /** Audio thread: "pbSlider" 0..16383 or "mwSlider" 0..127. */
    virtual void wheelMoved (juce::String /*wheelName*/, int /*value*/) {}
    /** Audio thread: every controller but the mod wheel (1) and the sustain pedal (64). */
    virtual void controllerMoved (int /*controllerNumber*/, int /*value*/) {}
    /** Every sounding voice enters its quick release; nothing waits for it to end. */
    virtual void stopAllVoicesQuickly() = 0;
    virtual void restartAudioDevice() {}
    /** A whole patch, queued for the engine in one call. */
    virtual void applyPresetValues (const PresetValues& values) = 0;
    virtual void setLfoRateMultiplier (float /*multiplier*/) {}
    virtual void setDelayBeats (float /*beats*/) {}
    virtual void setKeyboardVelocityColours (bool /*on*/) {}
    virtual void reservedOperation (int) {}
    virtual void showTemporaryStatus (juce::String /*text*/) {}
    virtual void restoreStatus() {}
};

/*  A screen showing play buttons for the audio source's sequence player. Always
    called on the message thread.
*/
class PlayButtonHost
{
public:
    virtual ~PlayButtonHost() = default;

    /** true: the play buttons show their idle (play) face; false: their stop face. */
    virtual void updatePlayButtons (bool /*showPlay*/) {}
    /** Records on the play buttons whether their sequence plays. */
    virtual void setPlayButtonsPlaying (bool /*playing*/) {}
};
