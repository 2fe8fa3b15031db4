#pragma once

#include "online/packs/InstallFolders.h"
#include "users/ProblemReportHost.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

/*  Shared pieces of the fuzz targets: a logger that drops everything (the readers
    log each refused file, which would flood the fuzzer's output) and one scratch
    folder per process for targets whose reader takes a file, and the checks that
    a location made from outside text stays where it belongs.
*/
class SilentLogger : public juce::Logger
{
    void logMessage (const juce::String&) override {}
};

/** Tells nobody: what a profile or the settings would show the user, and every question answered no. */
class IgnoredProblems : public ProblemReportHost
{
    void reportProblem (const juce::String&, const juce::String&) override {}
    bool askYesNo (const juce::String&, const juce::String&, const juce::String&, const juce::String&) override
    {
        return false;
    }
};

/** Installs the silent logger once; call at the top of LLVMFuzzerTestOneInput. */
void installSilentLogger();

/** A folder of this process that the targets may write into; created on first use. */
const juce::File& getScratchFolder();

/** Replaces `file` with exactly the fuzzer's bytes. */
void writeInput (const juce::File& file, const uint8_t* data, size_t size);

/** Writes the fuzzer's bytes as the Index.xml of a scratch lesson folder and answers that file. */
juce::File writeLessonIndex (const uint8_t* data, size_t size);

/** A file the program ships, read once; aborts when it cannot be read. */
std::unique_ptr<juce::XmlElement> readShippedXml (const char* path);

/** The three install folders of a pack, fresh and empty, inside `root`. */
InstallFolders makeInstallFolders (const juce::File& root);

/** Whether `file` lies below `folder`, decided on the paths' text alone (no parent walk). */
bool isStrictlyInside (const juce::File& file, const juce::File& folder);

/** Aborts unless `file` lies below `folder`. */
void requireStrictlyInside (const juce::File& file, const juce::File& folder);

/** Aborts unless `file` is no file at all or one directly inside `folder`. */
void requireDirectlyInsideOrNone (const juce::File& file, const juce::File& folder);
