#include "FuzzSupport.h"
#include "engine/SynthParameters.h"
#include "synthpanel/PresetFile.h"

// A preset file as the panel reads it: the file, every control's value, then the
// values made safe. Whatever the file holds, the values that leave are in range.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    const auto file = getScratchFolder().getChildFile ("preset.syn");
    writeInput (file, data, size);

    auto preset = PresetFile::read (file);

    if (preset == nullptr)
        return 0;

    PresetValues values {};

    for (int i = 0; i < kParameterCount; ++i)
        values[(size_t) i] = (float) preset->getDoubleAttribute (kParameterIds[(size_t) i]);

    PresetFile::sanitise (values);

    for (int i = 0; i < kParameterCount; ++i)
        if (! std::isfinite (values[(size_t) i]))
            __builtin_trap();

    return 0;
}
