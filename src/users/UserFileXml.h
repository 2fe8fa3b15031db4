#pragma once

#include <juce_core/juce_core.h>

/*  File helpers of the course side (user files, backups, lesson-pack master
    files). Writes go to a temporary file in the same folder that is then renamed
    over the target, so a reader (or a crash) only ever sees the old file or the
    new one. Names read from files pass isSafePathComponent before they become
    part of a path. Parsing is the settings module's parseXmlFile (size cap, no
    DTD, no input source).
*/

/** Largest user or lesson-pack master file that is read; ours are a few hundred kilobytes. */
constexpr juce::int64 kMaximumUserFileBytes = 8 * 1024 * 1024;

/** Writes the element as a UTF-8 document with CR LF line ends through a temporary
    file and a rename, creating the folder when needed; true only when the new file is in place. */
bool writeXmlFileSafely (const juce::XmlElement& root, const juce::File& file);

/** Copies a file through a temporary copy renamed into place; true only when the copy is in place. */
bool copyFileSafely (const juce::File& source, const juce::File& destination);

/** Decimal text for a number as the files hold it: whole numbers without a fraction ("1", not "1.0"). */
juce::String formatNumberForFile (double value);

/** Whether a name read from a file may be used as one folder or file name:
    not empty, no separator of any platform, not "." or "..", no control characters. */
bool isSafePathComponent (const juce::String& name);

/** Whether `file` lies strictly inside `folder` once both are made absolute. */
bool isInsideFolder (const juce::File& file, const juce::File& folder);
