#include "platform/TextEncodings.h"
#include "platform/TreeRemoval.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

/*  The framework's text made from bytes that are no UTF-8 (cmake/framework-mends): the String a
    CharPointer_UTF8 makes holds exactly the characters the bytes read as, a byte that begins no
    well-formed character being U+FFFD, so it never outgrows what was counted and is never cut
    short to another name; well-formed UTF-8 is as it was. Against the package's unmended header
    these fail (and an AddressSanitizer build reports the heap overflow).
*/
namespace
{
struct Reading
{
    const char* what;
    std::string bytes;
    std::u32string characters;
};

constexpr char32_t kMark = U'\uFFFD';

const std::vector<Reading>& getForeignReadings()
{
    static const std::vector<Reading> readings {
        { "code page 850's \"Ç\" alone first", "\x80" "abc", { kMark, 'a', 'b', 'c' } },
        { "a stray byte last", "ab\x80", { 'a', 'b', kMark } },
        { "Latin-1's \"é\"", "caf\xe9", { 'c', 'a', 'f', kMark } },
        { "a lead byte cut off at the end", "notes\xc3", { 'n', 'o', 't', 'e', 's', kMark } },
        { "three bytes cut to two", "ab\xe2\x82", { 'a', 'b', kMark, kMark } },
        { "an overlong \"/\"", "ab\xc0\xaf" "cd", { 'a', 'b', kMark, kMark, 'c', 'd' } },
        { "an overlong null", "a\xc0\x80z", { 'a', kMark, kMark, 'z' } },
        { "past U+10FFFF", "\xf4\x90\x80\x80", { kMark, kMark, kMark, kMark } },
        { "a five-byte form", "\xf8\x88\x80\x80\x80", { kMark, kMark, kMark, kMark, kMark } },
        { "bytes that lead nothing", "\xfe\xff", { kMark, kMark } },
        // Past the few bytes an allocation rounds up to, where the unmended copy writes.
        { "a stray byte before a long name", "\x80" + std::string (60, 'x'), kMark + std::u32string (60, 'x') },
    };
    return readings;
}

const std::vector<std::string>& getWellFormedNames()
{
    static const std::vector<std::string> names { "Plain.syn", "\xc3\x87" "a va",
                                                  "\xc3\x8d\xc3\xb1igo", "\xe6\x97\xa5\xe6\x9c\xac",
                                                  "\xf0\x9f\x8e\xb9 Keys", "\xef\xbf\xbd already marked" };
    return names;
}

/** What the String holds, read by the platform's own strict reader, not the framework's. */
std::u32string charactersOf (const juce::String& text)
{
    return readUtf8 (text.toRawUTF8()).value_or (U"(not well-formed UTF-8)");
}

std::string bytesOf (const juce::String& text)
{
    return std::string (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** The same characters as text made another way, to compare with. */
juce::String textOf (const std::u32string& characters)
{
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (characters.c_str())));
}
} // namespace

TEST (FrameworkTextMendTest, BytesThatAreNoUtf8MakeWholeTextWithAMarkForEachStrayByte)
{
    for (const auto& [what, bytes, characters] : getForeignReadings())
    {
        SCOPED_TRACE (what);
        const juce::String fromPointer (juce::CharPointer_UTF8 (bytes.c_str()));
        const juce::String fromStdString (bytes);

        for (const auto& text : { fromPointer, fromStdString })
        {
            EXPECT_EQ (charactersOf (text), characters);
            EXPECT_EQ (text.length(), (int) characters.size());
            EXPECT_EQ (text, textOf (characters));
            EXPECT_EQ (text.getNumBytesAsUTF8(), std::strlen (text.toRawUTF8()));
        }
    }
}

TEST (FrameworkTextMendTest, ANameThatIsNoUtf8StaysANameInItsFolderNeverTheFolderOrAnother)
{
    const juce::File folder ("/home/student/Presets");
    for (const auto& [what, bytes, characters] : getForeignReadings())
    {
        SCOPED_TRACE (what);
        const auto file = folder.getChildFile (juce::String (juce::CharPointer_UTF8 (bytes.c_str())));
        EXPECT_EQ (file.getParentDirectory(), folder);
        EXPECT_EQ (file.getFileName(), textOf (characters));
        EXPECT_NE (file, folder);
    }
}

TEST (FrameworkTextMendTest, TextFromAByteRangeReadsAndWritesByTheSameCount)
{
    // A byte range keeps its bytes as they are (file contents, a server's reply); every reading
    // of them agrees with every count of them, so no copy or write outgrows or over-reads them.
    for (const auto& [what, bytes, characters] : getForeignReadings())
    {
        SCOPED_TRACE (what);
        const auto text = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
        EXPECT_EQ (text.length(), (int) characters.size());
        EXPECT_EQ (std::u32string (reinterpret_cast<const char32_t*> (text.toUTF32().getAddress())), characters);
        EXPECT_EQ (bytesOf (text), bytes);

        juce::MemoryOutputStream written;
        written << text;
        written.writeString (text);
        EXPECT_EQ (written.getDataSize(), bytes.size() * 2 + 1);
        EXPECT_EQ (juce::String (text + "|" + text).length(), 2 * (int) characters.size() + 1);
        juce::StringArray both;
        both.add (text);
        both.add (text);
        EXPECT_EQ (both.joinIntoString ("/").length(), 2 * (int) characters.size() + 1);
    }
}

TEST (FrameworkTextMendTest, WellFormedUtf8IsAsItWas)
{
    for (const auto& name : getWellFormedNames())
    {
        SCOPED_TRACE (name);
        for (const auto& text : { juce::String (juce::CharPointer_UTF8 (name.c_str())), juce::String (name),
                                  juce::String::fromUTF8 (name.data(), (int) name.size()) })
        {
            EXPECT_EQ (bytesOf (text), name);
            EXPECT_EQ (charactersOf (text), *readUtf8 (name));
            EXPECT_EQ (text.length(), (int) readUtf8 (name)->size());
        }
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (name.c_str(), (int) name.size()));
    }
    EXPECT_FALSE (juce::CharPointer_UTF8::isValidString ("\xf4\x90\x80\x80", 4));

    // The framework's JSON reader stores the two halves of a character past U+FFFF one by one;
    // they still read as themselves and join again.
    const auto halves = juce::String::fromUTF8 ("\xed\xa0\xbc\xed\xbe\xb9", 6);
    EXPECT_EQ (halves.length(), 2);
    EXPECT_EQ (juce::String (halves.toUTF16()), juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9")));
}

TEST (FrameworkTextMendTest, TheFrameworksOwnListingShowsEachSuchNameReadablyAndWhole)
{
    // The directory iterator makes every name on disk a String: the file chooser and every
    // framework listing meet these names through it.
    const auto folder = juce::File::createTempFile ("vornix-names");
    ASSERT_TRUE (folder.createDirectory());
    std::vector<juce::String> expected;
    for (const auto& [what, bytes, characters] : getForeignReadings())
    {
        const auto path = folder.getFullPathName().toStdString() + "/" + bytes;
        const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE (fd, 0) << what;
        ::close (fd);
        expected.push_back (textOf (characters));
    }

    juce::StringArray listed;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        listed.add (entry.getFile().getFileName());
    for (const auto& name : expected)
        EXPECT_TRUE (listed.contains (name)) << name;
    EXPECT_EQ (listed.size(), (int) expected.size());

    // Only the bytes name such a file; what its reading names is not there.
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
    {
        EXPECT_EQ (file.getParentDirectory(), folder);
        EXPECT_FALSE (file.exists()) << file.getFileName();
    }

    EXPECT_TRUE (deleteTree (folder));
}
