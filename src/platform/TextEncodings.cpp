/*
 * Decodes outside bytes strictly as UTF-8 by walking each lead byte and its continuation bytes,
 * refusing overlong forms, surrogate halves and values above U+10FFFF. Bytes that fail are instead
 * mapped one byte to one character through the code page 850 table. readAsText joins the two, so
 * every input yields text.
 */
#include "platform/TextEncodings.h"

namespace
{
// Code page 850's characters for the bytes 0x80-0xff; below them it is ASCII.
constexpr char16_t kCodePage850High[128] = {
    0x00c7, 0x00fc, 0x00e9, 0x00e2, 0x00e4, 0x00e0, 0x00e5, 0x00e7, 0x00ea, 0x00eb, 0x00e8, 0x00ef, 0x00ee,
    0x00ec, 0x00c4, 0x00c5, 0x00c9, 0x00e6, 0x00c6, 0x00f4, 0x00f6, 0x00f2, 0x00fb, 0x00f9, 0x00ff, 0x00d6,
    0x00dc, 0x00f8, 0x00a3, 0x00d8, 0x00d7, 0x0192, 0x00e1, 0x00ed, 0x00f3, 0x00fa, 0x00f1, 0x00d1, 0x00aa,
    0x00ba, 0x00bf, 0x00ae, 0x00ac, 0x00bd, 0x00bc, 0x00a1, 0x00ab, 0x00bb, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00c1, 0x00c2, 0x00c0, 0x00a9, 0x2563, 0x2551, 0x2557, 0x255d, 0x00a2, 0x00a5, 0x2510, 0x2514,
    0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x00e3, 0x00c3, 0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256c, 0x00a4, 0x00f0, 0x00d0, 0x00ca, 0x00cb, 0x00c8, 0x0131, 0x00cd, 0x00ce, 0x00cf, 0x2518, 0x250c,
    0x2588, 0x2584, 0x00a6, 0x00cc, 0x2580, 0x00d3, 0x00df, 0x00d4, 0x00d2, 0x00f5, 0x00d5, 0x00b5, 0x00fe,
    0x00de, 0x00da, 0x00db, 0x00d9, 0x00fd, 0x00dd, 0x00af, 0x00b4, 0x00ad, 0x00b1, 0x2017, 0x00be, 0x00b6,
    0x00a7, 0x00f7, 0x00b8, 0x00b0, 0x00a8, 0x00b7, 0x00b9, 0x00b3, 0x00b2, 0x25a0, 0x00a0,
};

/** How many continuation bytes a lead byte announces; -1 for a byte that cannot lead. */
int continuationBytesAfter (juce::uint8 lead)
{
    // 0xxxxxxx stands alone; 110xxxxx, 1110xxxx and 11110xxx announce one, two or three more
    // bytes; 10xxxxxx and 11111xxx cannot lead.
    if (lead < 0x80)
        return 0;
    if ((lead & 0xe0) == 0xc0)
        return 1;
    if ((lead & 0xf0) == 0xe0)
        return 2;
    if ((lead & 0xf8) == 0xf0)
        return 3;
    return -1;
}
} // namespace

std::optional<std::u32string> readUtf8 (std::string_view text)
{
    constexpr juce::uint32 kSmallestCodePoint[] = { 0, 0x80, 0x800, 0x10000 };
    std::u32string codePoints;

    for (size_t i = 0; i < text.size();)
    {
        const auto lead = (juce::uint8) text[i];
        const auto extra = continuationBytesAfter (lead);

        // Comparing against the bytes left keeps the index inside the text: with two bytes left
        // and extra 2, 2 <= 2 refuses.
        if (extra < 0 || text.size() - i <= (size_t) extra)
            return std::nullopt;

        // 0x7f >> extra keeps the payload bits plus the lead's zero marker bit, so lead 0xC3 with
        // one extra byte starts at 0x03.
        auto codePoint = (juce::uint32) (lead & (0x7fu >> extra));

        for (int k = 1; k <= extra; ++k)
        {
            const auto next = (juce::uint8) text[i + (size_t) k];

            if ((next & 0xc0) != 0x80)
                return std::nullopt;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        // Overlong forms fail the smallest-value test: C0 80 decodes to 0, below 0x80, so it is
        // refused.
        if (codePoint < kSmallestCodePoint[extra] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return std::nullopt;

        codePoints += (char32_t) codePoint;
        i += (size_t) extra + 1;
    }

    return codePoints;
}

bool isValidUtf8 (std::string_view text)
{
    return readUtf8 (text).has_value();
}

juce::juce_wchar readCodePage850 (juce::uint8 code)
{
    return code < 0x80 ? code : kCodePage850High[code - 0x80];
}

juce::String readAsText (std::string_view bytes)
{
    if (isValidUtf8 (bytes))
        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());

    juce::String text;
    // Each code page 850 character takes at most three bytes of UTF-8, so this reserves the worst
    // case.
    text.preallocateBytes (bytes.size() * 3);
    for (const auto byte : bytes)
        text += juce::String::charToString (readCodePage850 ((juce::uint8) byte));
    return text;
}
