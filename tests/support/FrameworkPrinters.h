#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest-printers.h>
#include <ostream>
#include <string>

/*  How a failed check shows the framework's values: texts quoted and escaped as GoogleTest shows a
    std::string, arrays element by element, files by their path, XML as its text, and so on for the
    types the tests check. GoogleTest would otherwise show most of them as their object's raw bytes,
    and a var as whatever number it converts to.

    GoogleTest finds a PrintTo by argument-dependent lookup, so these live in the framework's
    namespace. Its printers are templates that every test file instantiates: a file that saw these
    and one that did not would print the same type two ways, which breaks the one-definition rule.
    The test runner therefore compiles every file with this header included first
    (tests/CMakeLists.txt); no test includes it itself.
*/
namespace testPrinting
{
/** "{ a, b }" as GoogleTest writes a standard container; "{}" when empty. */
template <typename Elements>
void printElements (const Elements& elements, std::ostream* out)
{
    *out << '{';
    bool first = true;

    for (const auto& element : elements)
    {
        *out << (first ? " " : ", ") << ::testing::PrintToString (element);
        first = false;
    }

    *out << (first ? "}" : " }");
}

/** A C string as GoogleTest shows a std::string. */
struct CStringAsText
{
    static std::string Format (const char* text)
    {
        return text != nullptr ? ::testing::PrintToString (std::string (text)) : "NULL";
    }
};
}

namespace juce
{

inline void PrintTo (const String& text, std::ostream* out)
{
    *out << ::testing::PrintToString (text.toStdString());
}

inline void PrintTo (const StringArray& strings, std::ostream* out)
{
    ::testPrinting::printElements (strings, out);
}

template <typename Element, typename Lock, int minimumAllocatedSize>
void PrintTo (const Array<Element, Lock, minimumAllocatedSize>& array, std::ostream* out)
{
    ::testPrinting::printElements (array, out);
}

inline void PrintTo (const Identifier& name, std::ostream* out)
{
    PrintTo (name.toString(), out);
}

inline void PrintTo (const File& file, std::ostream* out)
{
    PrintTo (file.getFullPathName(), out);
}

/** On one line, without the XML declaration. */
inline void PrintTo (const XmlElement& element, std::ostream* out)
{
    *out << element.toString (XmlElement::TextFormat().singleLine().withoutHeader());
}

inline void PrintTo (const Time& time, std::ostream* out)
{
    *out << time.toISO8601 (true);
}

template <typename Value>
void PrintTo (const Point<Value>& point, std::ostream* out)
{
    *out << "(" << point.toString() << ")";
}

template <typename Value>
void PrintTo (const Rectangle<Value>& area, std::ostream* out)
{
    *out << "{ x " << area.getX() << ", y " << area.getY() << ", width " << area.getWidth() << ", height "
         << area.getHeight() << " }";
}

inline void PrintTo (const Colour& colour, std::ostream* out)
{
    *out << "ARGB " << colour.toDisplayString (true);
}

/** Two images are equal when they share their pixels, so the pixels' address tells them apart. */
inline void PrintTo (const Image& image, std::ostream* out)
{
    if (! image.isValid())
    {
        *out << "a null image";
        return;
    }

    const char* const formats[] = { "unknown", "RGB", "ARGB", "single channel" };
    *out << image.getWidth() << " x " << image.getHeight() << " " << formats[jlimit (0, 3, (int) image.getFormat())]
         << " image, pixels at " << static_cast<const void*> (image.getPixelData());
}

template <typename Object>
void PrintTo (const ReferenceCountedObjectPtr<Object>& pointer, std::ostream* out)
{
    *out << ::testing::PrintToString (pointer.get());
}

/** Strings quoted, so that "1" and 1 differ; booleans as true and false, not as 1 and 0. */
inline void PrintTo (const var& value, std::ostream* out)
{
    if (value.isVoid())
        *out << "void";
    else if (value.isUndefined())
        *out << "undefined";
    else if (value.isBool())
        *out << (static_cast<bool> (value) ? "true" : "false");
    else if (value.isString())
        PrintTo (value.toString(), out);
    else if (const auto* elements = value.getArray())
        ::testPrinting::printElements (*elements, out);
    else if (const auto* data = value.getBinaryData())
        *out << data->getSize() << " bytes of binary data";
    else if (value.isMethod())
        *out << "a method";
    else if (value.isObject())
        *out << JSON::toString (value, true);
    else
        *out << value.toString();
}
}

/*  GoogleTest shows a C string compared with anything but a std::string as its address. A string
    literal checked against one of the framework's texts is text: these specialise GoogleTest's
    formatter of a comparison's operands, as it does itself for std::string.
*/
namespace testing::internal
{
#define VORNIX_FORMAT_C_STRING_AS_TEXT_BESIDE(OtherOperand)                                                            \
    template <>                                                                                                        \
    class FormatForComparison<char*, OtherOperand> : public ::testPrinting::CStringAsText                              \
    {                                                                                                                  \
    };                                                                                                                 \
    template <>                                                                                                        \
    class FormatForComparison<const char*, OtherOperand> : public ::testPrinting::CStringAsText                        \
    {                                                                                                                  \
    };

VORNIX_FORMAT_C_STRING_AS_TEXT_BESIDE (juce::String)
VORNIX_FORMAT_C_STRING_AS_TEXT_BESIDE (juce::Identifier)
VORNIX_FORMAT_C_STRING_AS_TEXT_BESIDE (juce::var)

#undef VORNIX_FORMAT_C_STRING_AS_TEXT_BESIDE
}
