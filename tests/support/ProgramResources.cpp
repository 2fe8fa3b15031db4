/*
 * Prepares a Resources folder for a test and restores it afterwards. The constructor keeps the
 * download record's bytes, deletes the file and runs the removal callback. The destructor runs the
 * callback again, then writes the kept bytes back, or deletes any record the test made when there
 * was none.
 */
#include "support/ProgramResources.h"

#include "online/packs/DownloadRecord.h"

ScopedProgramResources::ScopedProgramResources (std::function<void (const juce::File&)> remove)
    : ScopedProgramResources (juce::File (VORNIX_PROGRAM_PATH).getSiblingFile ("Resources"), std::move (remove))
{
}

ScopedProgramResources::ScopedProgramResources (const juce::File& resourcesFolder,
                                                std::function<void (const juce::File&)> remove)
    : resources (resourcesFolder),
      record (resources.getChildFile (DownloadRecord::kFileName)),
      removeInstalled (std::move (remove))
{
    hadRecord = record.existsAsFile();

    if (hadRecord)
        record.loadFileAsData (savedRecord);

    record.deleteFile();
    removeInstalled (resources);
}

ScopedProgramResources::~ScopedProgramResources()
{
    removeInstalled (resources);

    // The restore comes after the callback, so the callback never sees the restored record.
    if (hadRecord)
        record.replaceWithData (savedRecord.getData(), savedRecord.getSize());
    else
        record.deleteFile();
}
