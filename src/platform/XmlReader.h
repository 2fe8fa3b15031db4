#pragma once

#include "platform/FolderListing.h"

#include <memory>
#include <juce_core/juce_core.h>

/*  The one way the program reads an XML document. Every file it reads may come
    from a download, an e-mail or another person, so the reader trusts nothing:
    the file must be a regular file (never a pipe or a device), it is read
    through a bounded stream that stops at the caller's cap, and the document is
    parsed by expat, which refuses anything that is not well formed. On top of
    expat the reader refuses a document type declaration (so no entity can
    expand or name another file), nesting deeper than kMaximumXmlDepth, more
    pieces than kMaximumXmlNodes and any text that is not UTF-8. The result is a juce::XmlElement tree built without
    recursion, with the same shape juce::XmlDocument gives (whitespace-only text
    dropped), so callers keep their code. Where the two trees differ, this one
    follows XML:
    - a line break or tab written as such inside an attribute value reads as a
      space (attribute-value normalisation); written as a character reference
      ("&#10;") it stays, as in the framework's tree;
    - an empty CDATA section gives no text piece (the framework's gives an empty one).
*/

/** Deepest element nesting accepted; our deepest files nest six levels. */
constexpr int kMaximumXmlDepth = 64;

/** Most elements, attributes and text pieces one document may hold. Each costs the tree an
    allocation or two: 8 MB of empty elements, two million of them, would build a tree of a
    hundred megabytes and keep the message thread half a second. Our files hold about 55 a
    kilobyte, so a user file meets the limit past 4 MB, a thousand times one after the course. */
constexpr int kMaximumXmlNodes = 250000;

/** Reads one XML document from a regular file: bounded read (maxBytes), well formed with a closed root,
    no DOCTYPE / external entities, nesting depth <= 64, at most kMaximumXmlNodes pieces,
    checked character references.
    On failure returns nullptr and sets `error` to a short reason naming the file (for the log, not for the user). */
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes, juce::String& error);

/** The same for a file a folder listing found, by the bytes of its path: also one whose name is
    not UTF-8, which no juce::File names. */
std::unique_ptr<juce::XmlElement> readXmlFile (const DiskPath& file, juce::int64 maxBytes, juce::String& error);

/** The same rules for a document already in memory; `error` names no file. */
std::unique_ptr<juce::XmlElement> readXmlText (const juce::String& text, juce::String& error);

/** The same rules for raw bytes (expected UTF-8); `sourceName` is what `error` names. */
std::unique_ptr<juce::XmlElement> readXmlBytes (const void* data, size_t size, const juce::String& sourceName,
                                                juce::String& error);

/** The bounded read underneath readXmlFile, for callers that look at the bytes before parsing:
    only a regular file, at most `maxBytes`. False (with `error` naming the file) otherwise. */
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents, juce::String& error);
bool readRegularFile (const DiskPath& file, juce::int64 maxBytes, juce::MemoryBlock& contents, juce::String& error);

/** readXmlFile that writes its error to the log; for callers that only need to know it failed. */
std::unique_ptr<juce::XmlElement> readXmlFileLoggingErrors (const juce::File& file, juce::int64 maxBytes);
