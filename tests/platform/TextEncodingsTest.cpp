#include "platform/TextEncodings.h"

#include <gtest/gtest.h>

/*  The one checked conversion of outside bytes into text: UTF-8 as it is, anything else read
    byte by byte as code page 850, whole and readable.
*/
TEST (TextEncodingsTest, BytesThatAreNoUtf8ReadAsCodePage850WholeAndUtf8AsItIs)
{
    const struct
    {
        const char* what;
        std::string bytes;
        const char* text; // UTF-8
    } cases[] = {
        { "code page 850's \"Ç\" alone", "\x80" "cole", "\xc3\x87" "cole" },
        { "Latin-1's \"é\"", "caf\xe9", "caf\xc3\x9a" },
        { "a lead byte cut off at the end", "notes\xc3", "notes\xe2\x94\x9c" },
        { "an overlong \"/\"", "a\xc0\xaf" "b", "a\xe2\x94\x94\xc2\xbb" "b" },
        { "a surrogate half", "\xed\xa0\x80", "\xc3\x9d\xc3\xa1\xc3\x87" },
        { "past U+10FFFF", "\xf4\x90\x80\x80", "\xc2\xb6\xc3\x89\xc3\x87\xc3\x87" },
        { "UTF-8", "\xc3\x8d\xc3\xb1igo \xe6\x97\xa5 \xf0\x9f\x8e\xb9", "\xc3\x8d\xc3\xb1igo \xe6\x97\xa5 \xf0\x9f\x8e\xb9" },
        { "ASCII", "Bass Waves", "Bass Waves" },
        { "nothing", "", "" },
    };
    for (const auto& [what, bytes, text] : cases)
    {
        SCOPED_TRACE (what);
        EXPECT_EQ (readAsText (bytes), juce::String (juce::CharPointer_UTF8 (text)));
        EXPECT_EQ (isValidUtf8 (bytes), bytes == text);
    }
}
