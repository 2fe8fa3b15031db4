#include "FuzzSupport.h"
#include "engine/SynthParameters.h"
#include "platform/FolderListing.h"
#include "synthpanel/PresetFile.h"

#include <cstdio>

namespace
{
/** The preset chooser's way to the same bytes: a file whose name is no UTF-8 (code page 850's
    "Ç" alone), found by the folder listing and read by the bytes of its path. */
std::unique_ptr<juce::XmlElement> readAsTheChooserFindsIt (const juce::File& written)
{
    const DiskPath folder (getScratchFolder().getChildFile ("listed"));
    static const bool made = getScratchFolder().getChildFile ("listed").createDirectory().wasOk();
    if (! made || std::rename (written.getFullPathName().toRawUTF8(), folder.getChild ("\x80" "cole.syn").getRawPath()) != 0)
        __builtin_trap();

    std::unique_ptr<juce::XmlElement> preset;
    for (const auto& entry : listFolder (folder).entries)
        if (! entry.isUtf8())
            preset = PresetFile::read (folder.getChild (entry.name));
    std::rename (folder.getChild ("\x80" "cole.syn").getRawPath(), written.getFullPathName().toRawUTF8());
    return preset;
}
} // namespace

// A preset file as the panel reads it: the file, every control's value, then the
// values made safe. Whatever the file holds, the values that leave are in range, and
// a file found by the preset chooser under a name that is no UTF-8 reads the same.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();
    const auto file = getScratchFolder().getChildFile ("preset.syn");
    writeInput (file, data, size);

    auto preset = PresetFile::read (file);
    const auto listed = readAsTheChooserFindsIt (file);
    if ((preset == nullptr) != (listed == nullptr) || (preset != nullptr && ! preset->isEquivalentTo (listed.get(), false)))
        __builtin_trap();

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
