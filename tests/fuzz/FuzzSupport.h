#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

/*  Shared pieces of the fuzz targets: a logger that drops everything (the readers
    log each refused file, which would flood the fuzzer's output) and one scratch
    folder per process for targets whose reader takes a file.
*/
class SilentLogger : public juce::Logger
{
    void logMessage (const juce::String&) override {}
};

/** Installs the silent logger once; call at the top of LLVMFuzzerTestOneInput. */
void installSilentLogger();

/** A folder of this process that the targets may write into; created on first use. */
const juce::File& getScratchFolder();

/** Replaces `file` with exactly the fuzzer's bytes. */
void writeInput (const juce::File& file, const uint8_t* data, size_t size);
