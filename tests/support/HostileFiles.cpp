/*
 * Builds files a reader of the program must survive and records a folder's state around a test.
 * The files are copies of stored fixtures, generated oversized or malformed text, and entries that
 * are not regular files (a FIFO, a link to a device). makeHostileFiles walks getHostileFileKinds,
 * turns each kind into a file name and hands it to makeHostileFile, which matches the kind's exact
 * text; a kind added to the list without a branch there returns false. takeFolderSnapshot reads
 * entries without following links or opening special files, so it can run over the folder those
 * files were made in.
 */
#include "support/HostileFiles.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int kDeepNestingLevels = 28000;
constexpr int kOverfullAttributes = 4097;
// 1 << 30 is 1073741824 bytes.
constexpr juce::int64 kSparseFileBytes = (juce::int64) 1 << 30;

bool copyFixture (const char* name, const juce::File& target)
{
    return getFixturesFolder().getChildFile ("hostile").getChildFile (name).copyFileTo (target);
}

// FileOutputStream opens an existing file at its end, so setPosition (0) and truncate drop old
// content and the file holds exactly `size` bytes; any failed step gives false.
bool writeBytes (const juce::File& target, const void* data, size_t size)
{
    // replaceWithData deletes the file for no data; an empty file must exist.
    juce::FileOutputStream out (target);
    return out.openedOk() && out.setPosition (0) && out.truncate().wasOk() && out.write (data, size);
}
} // namespace

// With tagName "x" this gives "<x a0=\"\" a1=\"\" … a4096=\"\"/>", with attributes numbered from
// 0.
juce::String makeOverfullElementText (const juce::String& tagName)
{
    juce::String text ("<" + tagName);

    for (int i = 0; i < kOverfullAttributes; ++i)
        text << " a" << i << "=\"\"";

    return text + "/>";
}

juce::StringArray getHostileFileKinds()
{
    return { "processing instruction then text", "character reference at the end", "cut after an attribute",
             "cut inside the root tag", "billion laughs", "deep nesting", "too many attributes", "empty", "binary",
             "UTF-16 without declaration", "1 GB sparse", "FIFO", "device" };
}

bool makeHostileFile (const juce::String& what, const juce::File& target)
{
    // The folder is made first so every branch, mkfifo and the symbolic link included, has
    // somewhere to write; if it fails, the later write reports it.
    target.getParentDirectory().createDirectory();
    const auto path = target.getFullPathName().toRawUTF8();

    if (what == "processing instruction then text")  return copyFixture ("pi-then-text.xml", target);
    if (what == "character reference at the end")    return copyFixture ("char-ref-at-end.xml", target);
    if (what == "cut after an attribute")            return copyFixture ("cut-after-attribute.syn", target);
    if (what == "cut inside the root tag")           return copyFixture ("cut-in-root-tag.xml", target);
    if (what == "billion laughs")                    return copyFixture ("billion-laughs.xml", target);
    if (what == "empty")                             return writeBytes (target, "", 0);

    // 28000 "<a>" tags, 84000 characters, opened and never closed.
    if (what == "deep nesting")
        return target.replaceWithText (juce::String::repeatedString ("<a>", kDeepNestingLevels));

    if (what == "too many attributes")
        return target.replaceWithText (makeOverfullElementText ("x"));

    if (what == "binary")
    {
        // A fixed seed gives the same 4096 bytes on each run, so a failure reproduces.
        juce::MemoryBlock bytes (4096);
        juce::Random random (13);
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        return writeBytes (target, bytes.getData(), bytes.getSize());
    }

    // Each character becomes a two-byte little-endian unit with no byte order mark: '<' is written
    // as 0x3C 0x00.
    if (what == "UTF-16 without declaration")
    {
        const auto text = juce::String ("<props username=\"Ann\"><master/></props>");
        juce::MemoryOutputStream utf16;

        for (auto c : text)
            utf16.writeShort ((short) c);

        return writeBytes (target, utf16.getData(), utf16.getDataSize());
    }

    // Only one byte is written; truncate extends the file to 1 GiB, and the rest reads back as
    // zero bytes without being stored.
    if (what == "1 GB sparse")
        return writeBytes (target, "<", 1) && ::truncate (path, kSparseFileBytes) == 0;

    if (what == "FIFO")
        return ::mkfifo (path, 0600) == 0;

    // Overwrite is on, so whatever is at target is replaced; the link leads to /dev/zero, which
    // never reaches an end.
    if (what == "device")
        return juce::File ("/dev/zero").createSymbolicLink (target, true);

    return false;
}

std::vector<HostileFile> makeHostileFiles (const juce::File& folder, const juce::String& extension)
{
    std::vector<HostileFile> files;

    for (const auto& what : getHostileFileKinds())
    {
        // "billion laughs" with ".xml" becomes "billion-laughs.xml".
        const auto file = folder.getChildFile (what.replaceCharacter (' ', '-') + extension);

        // A failure is recorded and the loop goes on, so the result can hold fewer files than
        // there are kinds.
        if (makeHostileFile (what, file))
            files.push_back ({ what, file });
        else
            ADD_FAILURE() << "could not make the hostile file: " << what;
    }

    return files;
}

FolderSnapshot takeFolderSnapshot (const juce::File& folder)
{
    FolderSnapshot snapshot;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*",
                                                            juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();
        const auto name = file.getRelativePathFrom (folder);
        struct stat status {};

        // lstat keeps links from being followed and never opens the FIFO, which would wait for a
        // writer. Only regular files under 1 MiB are loaded; others, such as the 1 GB sparse file,
        // are stored as "(mode size)". A failed lstat leaves status zeroed and gives "(0 0)".
        if (::lstat (file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode)
            && status.st_size < 1024 * 1024)
            snapshot[name] = file.loadFileAsString();
        else
            snapshot[name] = "(" + juce::String ((int) status.st_mode) + " " + juce::String ((juce::int64) status.st_size) + ")";
    }

    return snapshot;
}
