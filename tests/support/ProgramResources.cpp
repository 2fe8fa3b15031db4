#include "support/ProgramResources.h"

#include "online/DownloadRecord.h"

ScopedProgramResources::ScopedProgramResources (std::function<void (const juce::File&)> remove)
    : resources (juce::File (VORNIX_PROGRAM_PATH).getSiblingFile ("Resources")),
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

    if (hadRecord)
        record.replaceWithData (savedRecord.getData(), savedRecord.getSize());
    else
        record.deleteFile();
}
