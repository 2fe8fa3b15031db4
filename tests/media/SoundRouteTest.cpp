/*
 * Checks that chooseSoundRoute turns a device type and output name into a module, a device and
 * extra instance arguments, resolving ALSA output names against a fixed list of outputs.
 */
#include "media/SoundRoute.h"

#include <gtest/gtest.h>

namespace
{
struct RouteCase
{
    const char* deviceType;
    const char* outputName;
    const char* module;
    const char* device;
    // Null means the route must carry no instance arguments at all; otherwise exactly this one.
    const char* instanceArgument;
};

// Each entry pairs a device id with its display name; the cases match an output either by that
// name or by the id itself.
const std::vector<AudioOutputChoice> kAlsaDevices {
    { "default", "Default" },
    { "hw:CARD=PCH,DEV=0", "HDA Intel PCH, ALC3246 Analog" },
    { "front:CARD=USB,DEV=0", "USB Audio, Front output" },
};
} // namespace

TEST (SoundRoute, FollowsTheSynthesizersDeviceTypeAndOutput)
{
    const RouteCase cases[] = {
        { "JACK", "system", "jack", "", "--jack-connect-regex=^system:" },
        { "JACK", "Rec.1 (take*2)", "jack", "", "--jack-connect-regex=^Rec\\.1 \\(take\\*2\\):" },
        { "JACK", "", "jack", "", nullptr },
        { "ALSA", "HDA Intel PCH, ALC3246 Analog", "alsa", "hw:CARD=PCH,DEV=0", nullptr },
        { "ALSA", "front:CARD=USB,DEV=0", "alsa", "front:CARD=USB,DEV=0", nullptr },
        { "ALSA", "A card that went away", "alsa", "", nullptr },
        { "ALSA", "", "alsa", "", nullptr },
        { "DirectSound", "Speakers", "", "", nullptr },
        { "", "", "", "", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.deviceType) + " / " + c.outputName);
        const auto route = chooseSoundRoute (c.deviceType, c.outputName, kAlsaDevices);
        EXPECT_EQ (route.module, c.module);
        EXPECT_EQ (route.device, c.device);

        if (c.instanceArgument == nullptr)
            EXPECT_TRUE (route.instanceArguments.isEmpty());
        else
            EXPECT_EQ (route.instanceArguments, juce::StringArray (c.instanceArgument));
    }
}

TEST (SoundRoute, NeverAsksForAModuleThisSystemLacks)
{
    // Checks every type with an empty device list.
    for (auto* type : { "JACK", "ALSA", "Windows Audio", "ASIO", "CoreAudio" })
        EXPECT_NE (chooseSoundRoute (type, "x", {}).module, "waveout") << type;
}
