/*
 * Shared helpers for the fuzz targets: a logger that drops messages, one scratch folder per
 * process, writing the fuzzer's bytes to files, fresh install folders and checks that a path stays
 * within a folder. Failed checks end the process with a trap.
 */
#include "FuzzSupport.h"
#include "platform/XmlReader.h"

#include <unistd.h>

void installSilentLogger()
{
    // A static logger outlives every call, so the pointer handed to JUCE stays valid.
    static SilentLogger logger;
    juce::Logger::setCurrentLogger (&logger);
}

const juce::File& getScratchFolder()
{
    static const juce::File folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("vornix-fuzz-" + juce::String ((int) ::getpid()));
        f.createDirectory();
        return f;
    }();

    return folder;
}

void writeInput (const juce::File& file, const uint8_t* data, size_t size)
{
    // replaceWithData would delete the file for an empty input.
    juce::FileOutputStream out (file);
    out.setPosition (0);
    // Truncating drops the tail of a longer earlier input; an empty input leaves an empty file
    // rather than none.
    out.truncate();
    out.write (data, size);
}

juce::File writeLessonIndex (const uint8_t* data, size_t size)
{
    const auto lessonFolder = getScratchFolder().getChildFile ("Lesson");
    lessonFolder.createDirectory();
    const auto indexFile = lessonFolder.getChildFile ("Index.xml");
    writeInput (indexFile, data, size);
    return indexFile;
}

std::unique_ptr<juce::XmlElement> readShippedXml (const char* path)
{
    juce::String error;
    // Reading stops at 1 << 20 bytes (1 MiB).
    auto root = readXmlFile (juce::File (path), 1 << 20, error);

    if (root == nullptr)
        __builtin_trap();

    return root;
}

InstallFolders makeInstallFolders (const juce::File& root)
{
    InstallFolders folders;
    folders.library = root.getChildFile ("Library");
    folders.documents = root.getChildFile ("Documents");
    folders.presets = root.getChildFile ("Presets");

    for (const auto& base : folders.getBases())
        base.createDirectory();

    return folders;
}

bool isStrictlyInside (const juce::File& file, const juce::File& folder)
{
    // Appending the separator means "Library" does not contain "Library-other/keep.txt"; the
    // folder is not inside itself, and an empty folder contains nothing.
    return folder != juce::File()
           && file.getFullPathName().startsWith (folder.getFullPathName() + juce::File::getSeparatorString());
}

void requireStrictlyInside (const juce::File& file, const juce::File& folder)
{
    if (! isStrictlyInside (file, folder))
        __builtin_trap();
}

void requireDirectlyInsideOrNone (const juce::File& file, const juce::File& folder)
{
    // An empty file passes, meaning the definition names none.
    if (file != juce::File() && file.getParentDirectory() != folder)
        __builtin_trap();
}
