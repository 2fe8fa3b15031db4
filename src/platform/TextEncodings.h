#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

/*  Bytes from outside (the names a folder or an archive holds) read as the
    encodings they may be in, judged before they become text: UTF-8 strictly as
    Unicode defines it, and code page 850, the OEM code page of a Western
    European Windows, in which older archivers and disks store names.

    The framework's text trusts what it is given to be UTF-8 (its mended reading
    turns any other byte into U+FFFD, see README.md), so bytes from outside reach
    it only through readAsText: the one checked conversion.
*/

/** The code points of strict UTF-8 (shortest forms only, no surrogate halves, nothing above
    U+10FFFF); nullopt when `text` is not such UTF-8. */
std::optional<std::u32string> readUtf8 (std::string_view text);

/** Whether `text` is strict UTF-8 (see readUtf8). */
bool isValidUtf8 (std::string_view text);

/** Code page 850's character for a byte; below 0x80 it is ASCII. */
juce::juce_wchar readCodePage850 (juce::uint8 code);

/** The one checked conversion of outside bytes meant as text, such as a name a folder holds:
    strict UTF-8 as it is; anything else read byte by byte as code page 850 (the byte 0x80 alone,
    code page 850's "Ç", reads "Ç"; Latin-1's "é", 0xE9, reads "Ú"), so it shows readably and whole
    and is never cut short. Text read the second way names no file: only the bytes do. */
juce::String readAsText (std::string_view bytes);
