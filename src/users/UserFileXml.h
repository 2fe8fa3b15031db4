#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

/*  File helpers of the course side (user files, backups, lesson-pack master
    files). Names read from files pass isSafePathComponent before they become
    part of a path. Reading is the program's XML reader, writing its safe-write
    helper (both in platform/).
*/

/** Largest user or lesson-pack master file that is read; ours are a few hundred kilobytes. */
constexpr juce::int64 kMaximumUserFileBytes = 8 * 1024 * 1024;

/** Decimal text for a number as the files hold it: whole numbers without a fraction ("1", not "1.0"). */
juce::String formatNumberForFile (double value);

/** Whether a name read from a file may be used as one folder or file name:
    not empty, no separator of any platform, not "." or "..", no control characters. */
bool isSafePathComponent (const juce::String& name);

/** Whether `file` lies strictly inside `folder` once both are made absolute. */
bool isInsideFolder (const juce::File& file, const juce::File& folder);

/** Reads a user file (root "props") through the program's XML reader, at most
    kMaximumUserFileBytes. Older versions wrote the records of interrupted challenges
    with bare numbers as attribute names, which is not XML: when the text holds such a
    record, every attribute name that starts with a digit is read with a "p" before it.
    Null (with `error` naming the file and the reason) when it cannot be read or its
    root is not "props". */
std::unique_ptr<juce::XmlElement> readUserFile (const juce::File& file, juce::String& error);

/*  Lets a file chooser list only what reads as a user file (and every folder), so
    the user is never offered a preset, a pipe or a half-written copy. Safe to call
    from the chooser's scanning thread.
*/
class UserFileFilter : public juce::FileFilter
{
public:
    UserFileFilter() : juce::FileFilter ("Vornix user files") {}

    bool isFileSuitable (const juce::File& file) const override;
    bool isDirectorySuitable (const juce::File&) const override  { return true; }
};

/** The attribute rename of readUserFile on a document's text: every attribute name in a
    start tag that begins with a digit gets a "p" in front; text, values, comments, CDATA
    sections and processing instructions are left as they are. */
std::string prefixNumericAttributeNames (const std::string& text);
