#include "online/packs/ArchiveEntryNames.h"

#include "platform/TextEncodings.h"

#include <algorithm>
#include <vector>
#include <glib.h>
#include <zlib.h>

namespace
{
constexpr std::string_view kCurrentFolderPrefix { "./" };
constexpr std::string_view kRootPrefix { "/" };

// Windows-1252's characters for the bytes 0x80-0x9f, where it differs from Latin-1; the five
// bytes it leaves unassigned keep their Latin-1 control characters, as Windows reads them.
constexpr char16_t kWindows1252From80To9f[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};

// Info-ZIP's Unicode Path extra field: version 1, the CRC-32 of the stored name, the UTF-8 name.
constexpr juce::uint8 kUnicodePathVersion = 1;
constexpr size_t kUnicodePathNameStart = 5;

bool startsWith (std::string_view text, std::string_view prefix)
{
    return text.substr (0, prefix.size()) == prefix;
}

juce::juce_wchar readWindows1252 (juce::uint8 code)
{
    return code >= 0x80 && code <= 0x9f ? kWindows1252From80To9f[code - 0x80] : code;
}

/** A letter with a diacritic (it decomposes into a letter and a combining mark), as "Í" or "ñ". */
bool isAccentedLetter (juce::juce_wchar character)
{
    gunichar decomposed[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    return g_unichar_isalpha ((gunichar) character)
           && g_unichar_fully_decompose ((gunichar) character, FALSE, decomposed, G_UNICHAR_MAX_DECOMPOSITION_LENGTH) > 1;
}

/** A letter that code page 850 names write after an accented capital: one with a diacritic, or
    the Danish, Norwegian and Faroese "Æ" and "Ø" (and "æ", "ø"), which Unicode does not
    decompose ("FRÍØKI", "TVÍÆTTABIL"). */
bool isLetterAfterAccentedCapital (juce::juce_wchar character)
{
    return isAccentedLetter (character) || character == 0x00c6 || character == 0x00e6 || character == 0x00d8
           || character == 0x00f8;
}

/** Whether the UTF-8 bytes of `codePoint` are also a pair of characters that real code page 850
    names hold: an accented capital followed by an accented letter, "Æ" or "Ø" among them ("Íñigo"
    is D6 A4 69 67 6F, and D6 A4 is U+05A4; "ÍÑIGO", "ÈÉ", "SUÍÇA" and "FRÍØKI" make such pairs
    too). Below U+0250 lie the Latin letters, whose first byte reads as a box-drawing sign, "ã" or
    "Ã", which real names do not put before another byte above ASCII; from U+0800 on a character
    takes three bytes or four, the first of which reads as one of "Ó ß Ô Ò õ Õ µ þ Þ Ú Û Ù ý Ý ¯
    ´", the soft hyphen, "±", "‗", "¾" or "¶", never followed in a real name by two or three more
    accented letters or signs. */
bool isCodePage850Pair (char32_t codePoint)
{
    if (codePoint < 0x250 || codePoint > 0x7ff)
        return false;

    const auto first = readCodePage850 ((juce::uint8) (0xc0 | (codePoint >> 6)));
    const auto second = readCodePage850 ((juce::uint8) (0x80 | (codePoint & 0x3f)));
    return g_unichar_isupper ((gunichar) first) && isAccentedLetter (first) && isLetterAfterAccentedCapital (second);
}

bool isLetterOf (char32_t character, GUnicodeScript script)
{
    return g_unichar_isalpha ((gunichar) character) && g_unichar_get_script ((gunichar) character) == script;
}

/** Whether the character is a Hebrew letter. Its two bytes can make a code page 850 pair too
    (Hebrew's first byte reads as "Î": "הודו" reads "ÎöÎòÎôÎò"), but real code page 850 names
    make their pairs after "Í" or "Ï", as "Íñ" (a Hebrew mark, no letter), never after "Î". */
bool isHebrewLetter (char32_t character)
{
    return isLetterOf (character, G_UNICODE_SCRIPT_HEBREW);
}

/** Whether the character is an Armenian letter. Some of its bytes make code page 850 pairs too
    ("օր" reads "ÍàÍÇ"), and real code page 850 names make those very pairs, but always beside
    Latin letters in one word ("SUÍÇA" reads "SUրA", "Íédere" "ւdere"), which an Armenian word
    never holds. */
bool isArmenianLetter (char32_t character)
{
    return isLetterOf (character, G_UNICODE_SCRIPT_ARMENIAN);
}

bool isLatinLetter (char32_t character)
{
    return isLetterOf (character, G_UNICODE_SCRIPT_LATIN);
}

bool isCyrillicOrGreekLetter (char32_t character)
{
    return isLetterOf (character, G_UNICODE_SCRIPT_CYRILLIC) || isLetterOf (character, G_UNICODE_SCRIPT_GREEK);
}

/** A character of a word: a letter, or a combining mark over one. */
bool isWordCharacter (char32_t character)
{
    return g_unichar_isalpha ((gunichar) character) || g_unichar_ismark ((gunichar) character);
}

/** The text cut into its words (runs of letters and combining marks) and the characters between
    them, each of those alone. */
std::vector<std::u32string_view> wordsAndSigns (std::u32string_view text)
{
    std::vector<std::u32string_view> pieces;
    for (size_t start = 0; start < text.size();)
    {
        auto end = start + 1;
        if (isWordCharacter (text[start]))
            while (end < text.size() && isWordCharacter (text[end]))
                ++end;
        pieces.push_back (text.substr (start, end - start));
        start = end;
    }
    return pieces;
}

/** Where the Latin letters of a word stand around one of its characters. */
struct LatinNeighbours
{
    bool before = false;
    bool after = false;
};

/** Whether a character of a name whose bytes are UTF-8 shows the name was written in UTF-8: one
    beyond ASCII that is no pair of a real code page 850 name (a Latin letter, a combining mark,
    Greek, Cyrillic, IPA, or any script, sign or emoji from U+0800 on), a Hebrew letter, or an
    Armenian letter in a word without Latin letters. A Cyrillic or Greek letter inside a Latin
    word, with Latin letters before and after it, shows nothing: UTF-8 names hardly ever mix the
    scripts so, while the Faroese and Icelandic "ð" and "Ð" before "á", "í", "ó", "ú", "æ" or "ø"
    make such a letter ("miðøld" reads "miЛld"). One that begins or ends the Latin part of a word
    ("Δt") still shows it. */
bool showsUtf8 (char32_t character, LatinNeighbours latin)
{
    if (character < 0x80 || (latin.before && latin.after && isCyrillicOrGreekLetter (character)))
        return false;
    if (isHebrewLetter (character) || (isArmenianLetter (character) && ! latin.before && ! latin.after))
        return true;
    return ! isCodePage850Pair (character);
}

/** Whether one word of a name whose bytes are UTF-8, or one character between its words, shows the
    name was written in UTF-8. */
bool wordShowsUtf8 (std::u32string_view word)
{
    // Whether a Latin letter stands after each position, so each character is judged in one pass.
    std::vector<bool> latinAfter (word.size() + 1, false);
    for (auto i = word.size(); i-- > 0;)
        latinAfter[i] = latinAfter[i + 1] || isLatinLetter (word[i]);

    bool latinBefore = false;
    for (size_t i = 0; i < word.size(); ++i)
    {
        if (showsUtf8 (word[i], { latinBefore, latinAfter[i + 1] }))
            return true;
        latinBefore = latinBefore || isLatinLetter (word[i]);
    }
    return false;
}

/** Whether a name whose bytes are UTF-8 was written in UTF-8: one of its words shows it. A name of
    another script holds such characters beside the few that happen to make pairs, but for a rare
    short one (see ArchiveWriterHabits). */
bool holdsCharacterOnlyUtf8Makes (const std::u32string& codePoints)
{
    const auto pieces = wordsAndSigns (codePoints);
    return std::any_of (pieces.begin(), pieces.end(), wordShowsUtf8);
}

/** Bytes of a single-byte code page as UTF-8. */
std::string decodeSingleByte (std::string_view bytes, juce::juce_wchar (*readCharacter) (juce::uint8))
{
    std::string text;
    for (const auto byte : bytes)
    {
        char encoded[8] = {};
        juce::CharPointer_UTF8 (encoded).write (readCharacter ((juce::uint8) byte));
        text += encoded[0] != 0 ? std::string (encoded) : std::string (1, '\0');
    }
    return text;
}

/** The name of the Unicode Path field when it was written for the stored bytes and is UTF-8. */
std::optional<std::string> readUnicodePathField (const StoredEntryName& stored)
{
    const auto& field = stored.unicodePathField;
    if (field.size() < kUnicodePathNameStart || (juce::uint8) field[0] != kUnicodePathVersion)
        return std::nullopt;

    juce::uint32 fieldCrc = 0;
    for (size_t i = kUnicodePathNameStart - 1; i >= 1; --i)
        fieldCrc = (fieldCrc << 8) | (juce::uint8) field[i];

    const auto storedCrc = crc32 (crc32 (0, Z_NULL, 0), reinterpret_cast<const Bytef*> (stored.bytes.data()),
                                  (uInt) stored.bytes.size());
    auto name = field.substr (kUnicodePathNameStart);
    if (fieldCrc != storedCrc || ! isValidUtf8 (name))
        return std::nullopt;
    return name;
}

/** Whether bytes stored without the UTF-8 flag on MS-DOS or Windows are UTF-8 by their own characters. */
bool provesItselfUtf8 (std::string_view bytes)
{
    const auto codePoints = readUtf8 (bytes);
    return codePoints.has_value() && holdsCharacterOnlyUtf8Makes (*codePoints);
}

/** Whether a name made on MS-DOS or Windows without the UTF-8 flag is UTF-8: by its own characters,
    or, for a folder, because the names under it are read so. */
bool isUnflaggedWindowsNameUtf8 (const StoredEntryName& stored)
{
    return provesItselfUtf8 (stored.bytes) || (stored.namesUnderItReadAsUtf8 && isValidUtf8 (stored.bytes));
}

/** Whether the name is read as UTF-8 from its stored bytes (not from a Unicode Path field). */
bool isReadAsUtf8FromItsBytes (const StoredEntryName& stored)
{
    if (readUnicodePathField (stored).has_value() || ! isValidUtf8 (stored.bytes))
        return false;
    return stored.flaggedUtf8 || ! stored.madeOnWindows || provesItselfUtf8 (stored.bytes);
}

/** The stored bytes as UTF-8, read the way the system that made the entry reads them. */
std::optional<std::string> decodeStoredBytes (const StoredEntryName& stored)
{
    const auto isUtf8 = isValidUtf8 (stored.bytes);
    if (stored.flaggedUtf8)
        return isUtf8 ? std::optional<std::string> (stored.bytes) : std::nullopt;
    if (stored.madeOnWindows)
        return isUnflaggedWindowsNameUtf8 (stored) ? stored.bytes : decodeSingleByte (stored.bytes, readCodePage850);
    return isUtf8 ? stored.bytes : decodeSingleByte (stored.bytes, readWindows1252);
}

/** `name` with every "\" read as "/" when the entry was made where "\" separates folders. Neither
    UTF-8 nor the code pages write any other character with that byte. */
std::string withFolderSeparators (std::string name, bool madeOnWindows)
{
    if (madeOnWindows)
        std::replace (name.begin(), name.end(), '\\', '/');
    return name;
}

/** UTF-8 text in composed form (NFC); text that is not UTF-8, or holds a zero byte, as it is. */
std::string composeUtf8 (const std::string& text)
{
    // glib stops at a zero byte; such a name is kept whole for the judgement to refuse.
    if (text.find ('\0') != std::string::npos)
        return text;
    std::unique_ptr<gchar, decltype (&g_free)> composed (
        g_utf8_normalize (text.data(), (gssize) text.size(), G_NORMALIZE_NFC), &g_free);
    return composed != nullptr ? std::string (composed.get()) : text;
}
} // namespace

bool isSafeArchiveEntryName (std::string_view name)
{
    if (name.empty() || ! isValidUtf8 (name) || name.find ('\0') != std::string_view::npos
        || name.find ('\\') != std::string_view::npos || name.front() == '/'
        || (name.size() > 1 && name[1] == ':'))
        return false;

    // A folder entry ends in "/"; every component before that must name something.
    if (name.back() == '/')
        name.remove_suffix (1);

    for (size_t start = 0;;)
    {
        const auto slash = name.find ('/', start);
        const auto part = name.substr (start, slash == std::string_view::npos ? std::string_view::npos : slash - start);

        if (part.empty() || part == "." || part == ".." || (start == 0 && part.front() == '~'))
            return false;

        if (slash == std::string_view::npos)
            return true;

        start = slash + 1;
    }
}

void ArchiveWriterHabits::consider (const StoredEntryName& stored)
{
    everyNameBehindSlash = everyNameBehindSlash && startsWith (stored.bytes, kRootPrefix);

    if (! isReadAsUtf8FromItsBytes (stored))
        return;

    const auto name = withFolderSeparators (stored.bytes, stored.madeOnWindows);
    for (auto slash = name.find ('/'); slash != std::string::npos; slash = name.find ('/', slash + 1))
        foldersOfUtf8Names.insert (name.substr (0, slash));
}

void ArchiveWriterHabits::applyTo (StoredEntryName& stored) const
{
    auto name = withFolderSeparators (stored.bytes, stored.madeOnWindows);
    if (! name.empty() && name.back() == '/')
        name.pop_back();

    stored.namesUnderItReadAsUtf8 = foldersOfUtf8Names.count (name) > 0;
    stored.everyNameBehindSlash = everyNameBehindSlash;
}

std::optional<std::string> decodeArchiveEntryName (const StoredEntryName& stored)
{
    auto decoded = readUnicodePathField (stored);
    if (! decoded.has_value())
        decoded = decodeStoredBytes (stored);
    if (! decoded.has_value())
        return std::nullopt;

    // Dropped before "\" is read as "/", as a "\" first from Windows names the root of a drive.
    const auto dropsSlash = stored.everyNameBehindSlash && startsWith (*decoded, kRootPrefix);
    if (dropsSlash)
        decoded->erase (0, kRootPrefix.size());

    auto name = composeUtf8 (withFolderSeparators (*decoded, stored.madeOnWindows));
    if (! dropsSlash && startsWith (name, kCurrentFolderPrefix))
        name.erase (0, kCurrentFolderPrefix.size());
    return name;
}

bool isArchiveRootEntry (const StoredEntryName& stored)
{
    return withFolderSeparators (stored.bytes, stored.madeOnWindows) == kCurrentFolderPrefix;
}

juce::String toComposedForm (const juce::String& text)
{
    const auto composed = composeUtf8 (std::string (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    return juce::String::fromUTF8 (composed.data(), (int) composed.size());
}
