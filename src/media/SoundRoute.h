#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One entry of the video library's list of devices of an audio output module. */
struct AudioOutputChoice
{
    juce::String id;
    juce::String description;
};

/*  Where a video's sound goes so that it is heard with the synthesizer: the
    video library's output module, its device (empty: the module's default) and
    the arguments its instance needs (JACK connects its ports when the instance
    starts, so the target belongs to the instance, not to one player).
*/
struct SoundRoute
{
    juce::String module;
    juce::String device;
    juce::StringArray instanceArguments;

    bool operator== (const SoundRoute& other) const
    {
        return module == other.module && device == other.device && instanceArguments == other.instanceArguments;
    }
    bool operator!= (const SoundRoute& other) const { return ! operator== (other); }
};

/** The video library's module for the framework's audio device type ("JACK", "ALSA"); empty for
    any other type, which leaves the library's own choice. */
juce::String getSoundModuleFor (const juce::String& deviceTypeName);

/** The route for the synthesizer's device type and output device name. `moduleDevices` is the
    library's device list of that module (only ALSA reads it). JACK connects to the input ports of
    the output device's client; ALSA takes the device whose id or description is the output name,
    else the module's default. */
SoundRoute chooseSoundRoute (const juce::String& deviceTypeName, const juce::String& outputDeviceName,
                             const std::vector<AudioOutputChoice>& moduleDevices);

/** `text` with every extended-regular-expression character escaped. */
juce::String escapeForRegex (const juce::String& text);
