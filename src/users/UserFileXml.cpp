#include "users/UserFileXml.h"

bool writeXmlFileSafely (const juce::XmlElement& root, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    // The default format is what the files have always had: XML header,
    // UTF-8, CR LF line ends, no DTD.
    juce::XmlElement::TextFormat format;
    return root.writeTo (file, format);
}

bool copyFileSafely (const juce::File& source, const juce::File& destination)
{
    if (! source.existsAsFile() || ! destination.getParentDirectory().createDirectory().wasOk())
        return false;

    juce::TemporaryFile temporary (destination);

    if (! source.copyFileTo (temporary.getFile()))
        return false;

    if (temporary.getFile().getSize() != source.getSize())
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

juce::String formatNumberForFile (double value)
{
    if (std::isfinite (value) && value == std::floor (value) && std::abs (value) < 1.0e15)
        return juce::String ((juce::int64) value);

    return juce::String (value);
}

bool isSafePathComponent (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    if (name.containsAnyOf ("/\\:"))
        return false;

    for (auto character : name)
        if (character < 0x20 || character == 0x7f)
            return false;

    return true;
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    // juce::File resolves "." and ".." when it is built, so a path that climbs
    // out of the folder is no longer a child of it here.
    return folder.getFullPathName().isNotEmpty() && file.isAChildOf (folder);
}
