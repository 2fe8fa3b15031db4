#include "FuzzSupport.h"
#include "platform/XmlReader.h"

// The reader on raw bytes: whatever comes in, it answers a tree or a reason, and a
// tree it answers must be one the program can write and read back (adjacent text
// pieces merge on the way, so the trees are compared by their elements only).
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::String error;
    auto root = readXmlBytes (data, size, "input", error);

    if (root == nullptr)
    {
        if (error.isEmpty())
            __builtin_trap();

        return 0;
    }

    auto again = readXmlText (root->toString(), error);

    if (again == nullptr || again->getTagName() != root->getTagName()
        || again->getNumAttributes() != root->getNumAttributes()
        || again->getNumChildElements() > root->getNumChildElements())
        __builtin_trap();

    return 0;
}
