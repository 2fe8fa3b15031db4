#include "FuzzSupport.h"
#include "platform/XmlReader.h"
#include "users/LessonPackIntegration.h"

#ifndef VORNIX_FUZZ_OUTLINE
 #error "VORNIX_FUZZ_OUTLINE names the built-in course outline"
#endif

// An add-on pack's master file merged into the built-in outline, as a download
// would be: the pack is the input, the outline the one the program ships.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    installSilentLogger();

    static const auto outline = readShippedXml (VORNIX_FUZZ_OUTLINE);

    juce::String error;
    auto pack = readXmlBytes (data, size, "pack", error);

    if (pack == nullptr)
        return 0;

    juce::XmlElement master (*outline);
    mergeAddOnLessons (master, *pack);
    return 0;
}
