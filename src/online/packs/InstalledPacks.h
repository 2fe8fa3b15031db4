#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/*  Which lesson packs the download record says are installed (isPackInstalled), for the course:
    a lesson of a pack that is not installed is neither counted nor listed, whatever its folder
    holds. Asked at every walk of the outline, so the record file is read again only when it has
    changed (its place, size or modification time; every save of it renames a whole new file
    into place). Only reads: the record is created and mended by those who write it. The
    built-in pack is always installed. Message thread.
*/
class InstalledPacks
{
public:
    /** `recordFile` names the record at each question: the resources folder it lies in is the
        program's, read when asked. */
    explicit InstalledPacks (std::function<juce::File()> recordFile);
    ~InstalledPacks();

    bool isInstalled (const juce::String& packName);
    /** Whether the record knows the pack at all (isPackKnown): one it does not know was never
        downloaded here. */
    bool isKnown (const juce::String& packName);

private:
    void readIfChanged();

    const std::function<juce::File()> locateRecord;
    juce::File readFile;
    juce::Time readModificationTime;
    juce::int64 readSize = -1;
    std::unique_ptr<juce::XmlElement> root;

    JUCE_DECLARE_NON_COPYABLE (InstalledPacks)
};
