/*
 * Chooses how the video library's audio follows the synth's output. The device type name picks a
 * sound module. For JACK, a port-connect argument is added to the route; for ALSA, a matching
 * device id is set.
 */
#include "media/SoundRoute.h"

juce::String getSoundModuleFor (const juce::String& deviceTypeName)
{
    if (deviceTypeName == "JACK")
        return "jack";

    if (deviceTypeName == "ALSA")
        return "alsa";

    return {};
}

juce::String escapeForRegex (const juce::String& text)
{
    // Each of these characters gets a backslash, so the device name matches literally; "USB (2)"
    // becomes "USB \(2\)".
    static const juce::String special ("\\^$.|?*+()[]{}");
    juce::String escaped;

    for (auto c : text)
    {
        if (special.containsChar (c))
            escaped << '\\';
        escaped << juce::String::charToString (c);
    }

    return escaped;
}

SoundRoute chooseSoundRoute (const juce::String& deviceTypeName, const juce::String& outputDeviceName,
                             const std::vector<AudioOutputChoice>& moduleDevices)
{
    SoundRoute route;
    route.module = getSoundModuleFor (deviceTypeName);

    if (route.module == "jack")
    {
        // The synthesizer's output device is a JACK client; its input ports take the video too.
        if (outputDeviceName.isNotEmpty())
            route.instanceArguments.add ("--jack-connect-regex=^" + escapeForRegex (outputDeviceName) + ":");
    }
    else if (route.module == "alsa" && outputDeviceName.isNotEmpty())
    {
        for (const auto& choice : moduleDevices)
        {
            // A choice matches by its id or by its trimmed description. The first match wins, and
            // no match leaves route.device empty.
            if (choice.id == outputDeviceName || choice.description.trim() == outputDeviceName.trim())
            {
                route.device = choice.id;
                break;
            }
        }
    }

    return route;
}
