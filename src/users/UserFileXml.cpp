/*
 * Shared helpers for user files: writing numbers, checking file-name parts and paths, and reading
 * a user file. readUserFile reads the bytes and, when a "<progress" element appears, rewrites
 * start tags so that attribute names beginning with a digit gain a leading 'p'. It then parses the
 * text and accepts only a "props" root. prefixNumericAttributeNames scans the text once and copies
 * comments, CDATA, processing instructions, declarations and end tags untouched. Only start tags
 * go through copyStartTag.
 */
#include "users/UserFileXml.h"

#include "platform/XmlReader.h"

#include <cstring>

juce::String formatNumberForFile (double value)
{
    // Whole finite values below 1e15 in size are written without a fraction: 3.0 gives "3", while
    // 2.5 and infinities go through juce::String (double).
    if (std::isfinite (value) && value == std::floor (value) && std::abs (value) < 1.0e15)
        return juce::String ((juce::int64) value);

    return juce::String (value);
}

bool isSafePathComponent (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    // A leading "~" makes juce::File::getChildFile start from a home folder.
    if (name.containsAnyOf ("/\\:") || name.startsWithChar ('~'))
        return false;

    // Control characters and DEL are refused as well.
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

namespace
{
bool isXmlSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

/** Copies from `from` up to and including the next `terminator` (or to the end); answers the position after it. */
size_t copyThrough (const std::string& text, size_t from, const char* terminator, std::string& out)
{
    const auto end = text.find (terminator, from);
    // A missing terminator copies the rest of the text.
    const auto stop = end == std::string::npos ? text.size() : end + std::strlen (terminator);
    out.append (text, from, stop - from);
    return stop;
}

/** Copies one start tag beginning at `from` ('<'), prefixing numeric attribute names; answers the position after it. */
size_t copyStartTag (const std::string& text, size_t from, std::string& out)
{
    auto i = from;

    // The element's own name.
    while (i < text.size() && ! isXmlSpace (text[i]) && text[i] != '>' && text[i] != '/')
        out += text[i++];

    while (i < text.size() && text[i] != '>')
    {
        const char c = text[i];

        if (c == '"' || c == '\'')
        {
            // Quoted values are copied whole, so digits inside them are never prefixed.
            i = copyThrough (text, i + 1, c == '"' ? "\"" : "'", out.append (1, c));
            continue;
        }

        // A digit straight after whitespace inside a tag begins an attribute name: `<progress
        // 12="x">` becomes `<progress p12="x">`.
        if (isDigit (c) && isXmlSpace (text[i - 1]))
            out += 'p';

        out += c;
        ++i;
    }

    // The closing '>' is copied when present; an unterminated tag ends at the end of the text.
    if (i < text.size())
        out += text[i++];

    return i;
}
} // namespace

std::string prefixNumericAttributeNames (const std::string& text)
{
    std::string out;
    // Leaves room for added prefixes without regrowing in the common case.
    out.reserve (text.size() + text.size() / 16);
    size_t i = 0;

    while (i < text.size())
    {
        if (text[i] != '<')
        {
            const auto next = text.find ('<', i);
            const auto stop = next == std::string::npos ? text.size() : next;
            out.append (text, i, stop - i);
            i = stop;
        }
        else if (text.compare (i, 4, "<!--") == 0)
            i = copyThrough (text, i, "-->", out);
        else if (text.compare (i, 9, "<![CDATA[") == 0)
            i = copyThrough (text, i, "]]>", out);
        else if (text.compare (i, 2, "<?") == 0)
            i = copyThrough (text, i, "?>", out);
        else if (text.compare (i, 2, "<!") == 0 || text.compare (i, 2, "</") == 0)
            i = copyThrough (text, i, ">", out);
        else
            i = copyStartTag (text, i, out);
    }

    return out;
}

bool UserFileFilter::isFileSuitable (const juce::File& file) const
{
    juce::String error;
    // A file counts as suitable only when the full read, parse and root check succeed; the error
    // text is discarded.
    return readUserFile (file, error) != nullptr;
}

std::unique_ptr<juce::XmlElement> readUserFile (const juce::File& file, juce::String& error)
{
    juce::MemoryBlock contents;

    if (! readRegularFile (file, kMaximumUserFileBytes, contents, error))
        return nullptr;

    std::string text (static_cast<const char*> (contents.getData()), contents.getSize());

    // Files without a "<progress" element are parsed exactly as read.
    if (text.find ("<progress") != std::string::npos)
        text = prefixNumericAttributeNames (text);

    auto root = readXmlBytes (text.data(), text.size(), file.getFullPathName(), error);

    // A file that parses but has another root is refused with its own message.
    if (root != nullptr && ! root->hasTagName ("props"))
    {
        error = file.getFullPathName() + ": the root element is \"" + root->getTagName() + "\", not \"props\"";
        return nullptr;
    }

    return root;
}
