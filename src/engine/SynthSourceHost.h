#pragma once

#include <juce_core/juce_core.h>

class PlayButtonHost;

/*  What the synth audio source needs of the component that hosts it (the synth
    host of a screen): its play-button screen, its wheels, keyboard colours, panel
    and status line. Keeps the engine free of user-interface code.

    Every operation is called on the message thread; events from the audio thread
    (wheel moves, controllers, the end of a sequence) are handed over first.
*/
class SynthSourceHost
{
public:
    virtual ~SynthSourceHost() = default;

    /** The screen whose play buttons follow the sequence player, or null. */
    virtual PlayButtonHost* getPlayButtonHost() = 0;
    /** Pitch bend back to the centre, mod wheel to 0 (on screen). */
    virtual void recentreWheels() {}
    /** Applies the device manager's current set-up again. */
    virtual void restartAudioDevice() {}
    /** A MIDI wheel moved: "pbSlider" 0..16383 or "mwSlider" 0..127; the on-screen wheel follows. */
    virtual void wheelMoved (const juce::String& /*wheelName*/, int /*value*/) {}
    /** The latest move of a bound MIDI controller: the panel moves that parameter's control
        when it is available (visible and unlocked). */
    virtual void midiControllerMoved (int /*controllerNumber*/, int /*parameterIndex*/, int /*value*/) {}
    virtual void setKeyboardVelocityColours (bool /*on*/) {}
    virtual void showTemporaryStatus (const juce::String& /*text*/) {}
    virtual void restoreStatus() {}
};
